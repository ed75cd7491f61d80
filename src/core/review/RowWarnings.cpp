/*
 * Keeps a cached mask of warning kinds for every row of the store. checkAll rebuilds the whole
 * cache when the rows reset, and checkRow recomputes one row when it changes. Both keep m_count,
 * the number of rows with any warning, in step with the cache and emit changed.
 */
#include "review/RowWarnings.h"

#include "job/JobStore.h"

namespace quillby {

RowWarnings::RowWarnings(const JobStore* store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    connect(store, &JobStore::rowsReset, this, &RowWarnings::checkAll);
    connect(store, &JobStore::rowChanged, this, &RowWarnings::checkRow);
    checkAll();
}

unsigned RowWarnings::compute(int row) const
{
    const JobRow& r = m_store->row(row);
    return r.isKey() ? TranslationCheck::kinds(r.original, r.shownTranslation()) : 0;
}

void RowWarnings::checkAll()
{
    const int count = m_store->rowCount();
    // fill with a size resizes the list to count entries, all 0, so no kinds survive from before
    // the reset.
    m_kinds.fill(0, count);
    m_count = 0;
    for (int row = 1; row <= count; ++row) {
        const unsigned kinds = compute(row);
        m_kinds[row - 1] = quint8(kinds);
        if (kinds)
            ++m_count;
    }
    emit changed(0);
}

void RowWarnings::checkRow(int row)
{
    if (row < 1 || row > m_kinds.size() || !m_store->isRow(row))
        return;
    // quint8 holds every Kind bit, the highest being 1 << 5.
    const quint8 kinds = quint8(compute(row));
    const quint8 was = m_kinds[row - 1];
    if (kinds == was)
        return;
    m_kinds[row - 1] = kinds;
    // The count moves only when a row crosses between none and some: 0 to 3 adds 1, 3 to 5 adds 0,
    // 5 to 0 takes 1.
    m_count += (kinds != 0) - (was != 0);
    emit changed(row);
}

QList<CheckWarning> RowWarnings::warnings(int row) const
{
    if (!m_store->isKeyRow(row))
        return {};
    const JobRow& r = m_store->row(row);
    return TranslationCheck::check(r.original, r.shownTranslation());
}

} // namespace quillby
