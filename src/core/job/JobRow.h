#pragma once

#include <QString>

namespace quillby {

// What a row of the job is: the row of a section line or of a key line of the original.
enum class RowKind
{
    Section,
    Key
};

// Where a row's translation stands. Section rows are always Section.
enum class RowState
{
    Section,
    Untranslated, // read from the file equal to the original
    Translated,   // read from the file different from the original
    Edited,       // written by an edit in this run
    Replaced,     // written by a global replace in this run
    NotSaved      // the last write of this row failed; the file still holds `translation`
};

// One row of a loaded job, as a plain value. Rows are numbered from 1 in the order of the
// original's lines, as the grid's data rows and the tree's nodes are.
struct JobRow
{
    RowKind kind = RowKind::Key;
    QString section;     // the section name as read from the original; a section row's own name
    QString key;         // the key as read, spaces kept; empty on a section row
    QString original;    // key row: the value, trimmed; section row: the whole line as read
    QString translation; // key row: as last read from or written to the translated file
    RowState state = RowState::Untranslated;
    QString unsavedText; // NotSaved: the text whose write failed, kept so nothing typed is lost
    QString error;       // NotSaved: why the write failed

    bool isKey() const { return kind == RowKind::Key; }
    // The text the row shows as its translation: what was typed while it is not saved.
    const QString& shownTranslation() const { return state == RowState::NotSaved ? unsavedText : translation; }
    // A translation equal to the original counts as not translated yet.
    bool isTranslated() const { return isKey() && translation != original; }
    // A key commented out (";DialogFontSize=9", which the loading rules show as a key) or one
    // whose original is empty has nothing to translate: it is never counted as untranslated.
    bool needsTranslation() const
    {
        return isKey() && !original.trimmed().isEmpty() && !key.trimmed().startsWith(QLatin1Char(';'));
    }
};

} // namespace quillby
