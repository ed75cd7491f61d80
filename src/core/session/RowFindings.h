#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quillby {

class JobSession;
class SpellChecker;

// One thing the window knows about a row that the translator should read: a write that
// failed, a check's warning, words the dictionary does not know.
struct RowFinding
{
    enum class Kind
    {
        NotSaved,
        Warning,
        Spelling,
    };

    Kind kind;
    QString text; // a sentence for the translator
};

// What the window says in words about the current row, under the translation box, so that
// it can be read without pointing at the grid and by a screen reader.
namespace RowFindings {

// The findings of a row on what it shows, in the order of the kinds above; none for a
// section row. The spelling is checked only when the checker has a dictionary open.
QList<RowFinding> of(const JobSession& session, int row, const SpellChecker& checker);

// The findings' texts, one a line.
QStringList lines(const QList<RowFinding>& findings);

} // namespace RowFindings
} // namespace quillby
