#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace quillby {

class JobSession;

// What the window's checks find in a loaded job, as a list a pipeline can read: each finding
// with the file and line it is about, by the same engine and line numbers as the window.
namespace JobFindings {

struct Finding
{
    QString file;
    int line = 0; // from 1
    QString check;
    QString section;
    QString key;
    QString text; // what was found, without the section and key
};

struct Summary
{
    int keys = 0;
    int done = 0;         // translated, or marked identical on purpose
    int untranslated = 0; // keys - done
    int marked = 0;
    int extraKeys = 0;
};

// The names of the checks, in the order findings of one key come.
QStringList checkNames();

// Every finding of the session's loaded job, in turn: the warnings of each translated key,
// keys not translated yet, and keys of the translated file that the original does not have.
// Findings are passed on, not kept, since a large job that is barely begun has one per key.
Summary collect(const JobSession& session, const std::function<void(const Finding&)>& found);

} // namespace JobFindings
} // namespace quillby
