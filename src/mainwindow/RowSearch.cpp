#include "mainwindow/RowSearch.h"

#include "job/JobStore.h"

#include <algorithm>

namespace quillby::RowSearch {

int findRow(const QString& what, int first, int last, const RowText& textOf)
{
    const QString needle = what.toUpper();
    for (int row = std::max(first, 1); row <= last; ++row) {
        const QString& text = textOf(row);
        if (text.isEmpty())
            continue;
        // toUpper() shares the text when it has nothing to change, so upper-case rows cost no copy.
        if (text.toUpper().contains(needle))
            return row;
    }
    return 0;
}

int findRow(const JobStore& store, int column, const QString& what, int first)
{
    static const QString none;
    return findRow(what, first, store.rowCount(), [&store, column](int row) -> const QString& {
        const JobRow& jobRow = store.row(row);
        if (column == 0)
            return jobRow.original;
        return jobRow.isKey() ? jobRow.shownTranslation() : none;
    });
}

} // namespace quillby::RowSearch
