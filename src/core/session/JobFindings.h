#pragma once

#include "job/Job.h"

#include <QHash>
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

// A section and key name as the normal way of reading matches them (without case or
// surrounding spaces), by the engine's own rule, as views that cost no copy.
struct Name
{
    QStringView section;
    QStringView key;
};
bool operator==(const Name& a, const Name& b);
size_t qHash(const Name& name, size_t seed = 0);

struct TranslatedKey
{
    int line; // from 1
    QStringView section;
    QStringView key;
};

// Where the findings are in the job's two files. Read without a session, so that it can be
// done while the session loads.
struct FileLines
{
    QList<int> originalRows;        // the line of each row of the original, by row - 1
    QString translatedText;         // the translated file, whose text the keys' names view
    QList<TranslatedKey> keys;      // its key lines, in file order
    QHash<Name, qsizetype> firstOf; // each name's first key line, as an index into keys
};
FileLines indexLines(const Job& job);

// The names of the checks, in the order findings of one key come.
QStringList checkNames();

// Every finding of the session's loaded job, in turn: the warnings and misspelled words of
// each translated key (the spelling as far as its check has come: finish it first), keys not
// translated yet, and keys of the translated file that the original does not have.
// Findings are passed on, not kept, since a large job that is barely begun has one per key.
Summary collect(const JobSession& session, const FileLines& lines, const std::function<void(const Finding&)>& found);

} // namespace JobFindings
} // namespace quillby
