/*
 * Decides which rows a filter mode shows, reading the store, progress, warnings and the two
 * optional finders; a section row shows when any key row under it passes. rowShows() answers for
 * one row and keeps the current row visible, while visibleRows() builds the whole list without a
 * current row.
 */
#include "review/RowFilter.h"

#include "job/JobStore.h"
#include "review/FlaggedRows.h"
#include "review/JobProgress.h"
#include "review/OriginalChanges.h"
#include "review/RowWarnings.h"

namespace quillby {

RowFilter::RowFilter(const JobStore& store, const JobProgress& progress, const RowWarnings& warnings,
                     const OriginalChanges* changes, const FlaggedRows* spelling)
    : m_store(store)
    , m_progress(progress)
    , m_warnings(warnings)
    , m_changes(changes)
    , m_spelling(spelling)
{}

bool RowFilter::keyRowPasses(Mode mode, int row) const
{
    if (!m_store.isKeyRow(row))
        return false;
    switch (mode) {
    case All:
        return true;
    case Untranslated:
        return !m_progress.isDone(row);
    // A NotSaved row counts as edited this run.
    case EditedThisRun: {
        const RowState state = m_store.row(row).state;
        return state == RowState::Edited || state == RowState::Replaced || state == RowState::NotSaved;
    }
    case WithWarnings:
        return m_warnings.has(row);
    case OriginalChanged:
        // Without the optional finder no row passes this mode.
        return m_changes && m_changes->has(row);
    case WithSpelling:
        return m_spelling && m_spelling->has(row);
    }
    // Reached only by a value outside the listed modes.
    return false;
}

bool RowFilter::rowShows(Mode mode, int row, int currentRow) const
{
    // The current row is always shown, so it does not vanish while being worked on.
    if (mode == All || row == currentRow)
        return true;
    if (m_store.isKeyRow(row))
        return keyRowPasses(mode, row);
    // A section row shows when a key row below it, up to the next non-key row, passes or is
    // current.
    for (int key = row + 1; m_store.isKeyRow(key); ++key) {
        if (key == currentRow || keyRowPasses(mode, key))
            return true;
    }
    return false;
}

QList<bool> RowFilter::visibleRows(Mode mode) const
{
    const int count = m_store.rowCount();
    // For All every row is visible and no row needs testing.
    QList<bool> visible(count, mode == All);
    if (mode == All)
        return visible;
    int section = 0;
    for (int row = 1; row <= count; ++row) {
        if (!m_store.isKeyRow(row)) {
            section = row;
            continue;
        }
        if (keyRowPasses(mode, row)) {
            visible[row - 1] = true;
            // A section 0 means the key row comes before any section, so no header is shown for
            // it.
            if (section != 0)
                visible[section - 1] = true;
        }
    }
    return visible;
}

} // namespace quillby
