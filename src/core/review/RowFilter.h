#pragma once

#include <QList>

namespace quillby {

class JobProgress;
class JobStore;
class OriginalChanges;
class FlaggedRows;
class RowWarnings;

// Which rows a view shows. Rows that do not pass are hidden, never removed: row numbers
// stay those of the job. A section row shows while any of its key rows does.
class RowFilter
{
public:
    enum Mode
    {
        All,
        Untranslated,    // key rows neither translated nor marked identical on purpose
        EditedThisRun,   // key rows written (or whose write failed) since the job was loaded
        WithWarnings,    // key rows that a check warns about
        OriginalChanged, // key rows whose original changed since they were translated
        WithSpelling,    // key rows with a misspelled word
    };

    // changes: the rows whose original changed; spelling: the rows with misspelled words.
    // Without one, no row passes its filter.
    RowFilter(const JobStore& store, const JobProgress& progress, const RowWarnings& warnings,
              const OriginalChanges* changes = nullptr, const FlaggedRows* spelling = nullptr);

    bool keyRowPasses(Mode mode, int row) const;
    // Whether each row shows, by row - 1.
    QList<bool> visibleRows(Mode mode) const;
    // Whether one row shows while currentRow is current: the current row always does, and a
    // section row while one of its key rows shows or is current.
    bool rowShows(Mode mode, int row, int currentRow) const;

private:
    const JobStore& m_store;
    const JobProgress& m_progress;
    const RowWarnings& m_warnings;
    const OriginalChanges* m_changes; // not owned
    const FlaggedRows* m_spelling;    // not owned
};

} // namespace quillby
