/*
 * Keeps one state code per row and done/total counts for the job and for each section row, rebuilt
 * by recount() on a rows reset and adjusted one row at a time by refreshRow() when the store
 * reports a changed row. The counts are read from the store's rows and, for the marked state, from
 * IdenticalMarks.
 */
#include "review/JobProgress.h"

#include "job/JobStore.h"
#include "review/IdenticalMarks.h"

namespace quillby {

namespace {

// Row state codes kept in m_rowDone; any code other than NotDone counts as done.
constexpr quint8 NotDone = 0;
constexpr quint8 Translated = 1;
constexpr quint8 Marked = 2;
constexpr quint8 NothingToTranslate = 3;

} // namespace

JobProgress::JobProgress(const JobStore* store, const IdenticalMarks* marks, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_marks(marks)
{
    // The constructor counts at once, so the figures are valid before any signal arrives.
    connect(store, &JobStore::rowsReset, this, &JobProgress::recount);
    connect(store, &JobStore::rowChanged, this, &JobProgress::refreshRow);
    recount();
}

bool JobProgress::computeMarked(int row) const
{
    const JobRow& r = m_store->row(row);
    // Only untranslated key rows can be marked, and with no marks object no row is.
    return r.isKey() && !r.isTranslated() && m_marks && m_marks->isMarked(r.section, r.key, r.original);
}

quint8 JobProgress::stateOf(int row) const
{
    const JobRow& r = m_store->row(row);
    // Translated is checked first, so a translated row is never counted as marked.
    if (r.isTranslated())
        return Translated;
    // A row with nothing to translate counts as done without a mark.
    if (!r.needsTranslation())
        return NothingToTranslate;
    return computeMarked(row) ? Marked : NotDone;
}

void JobProgress::recount()
{
    const int count = m_store->rowCount();
    // The lists are indexed by row - 1, since rows start at 1.
    m_sectionOf.fill(0, count);
    m_rowDone.fill(NotDone, count);
    m_sections.fill(Counts(), count);
    m_done = 0;
    m_total = 0;
    m_marked = 0;
    int section = 0;
    for (int row = 1; row <= count; ++row) {
        const JobRow& r = m_store->row(row);
        if (!r.isKey()) {
            // A row that is not a key starts a section and stands in itself.
            section = row;
            m_sectionOf[row - 1] = row;
            continue;
        }
        m_sectionOf[row - 1] = section;
        const quint8 done = stateOf(row);
        m_rowDone[row - 1] = done;
        ++m_total;
        if (done != NotDone)
            ++m_done;
        if (done == Marked)
            ++m_marked;
        // Key rows before any section count only in the job's totals.
        if (section != 0) {
            ++m_sections[section - 1].total;
            if (done != NotDone)
                ++m_sections[section - 1].done;
        }
    }
    emit changed(0);
}

void JobProgress::refreshRow(int row)
{
    // Rows past the counted ones wait for the next recount; the total is never changed here.
    if (!m_store->isKeyRow(row) || row > m_rowDone.size())
        return;
    const quint8 done = stateOf(row);
    const quint8 was = m_rowDone[row - 1];
    if (done == was)
        return;
    m_rowDone[row - 1] = done;
    // For example NotDone to Marked gives 1 - 0 = 1, while Translated to Marked gives 0 to done
    // but 1 to marked.
    const int delta = (done != NotDone) - (was != NotDone);
    m_done += delta;
    m_marked += (done == Marked) - (was == Marked);
    const int section = m_sectionOf[row - 1];
    if (section != 0)
        m_sections[section - 1].done += delta;
    // A key row before any section emits 0, the same value a recount sends.
    emit changed(section);
}

bool JobProgress::isDone(int row) const
{
    return row >= 1 && row <= m_rowDone.size() && m_rowDone[row - 1] != NotDone;
}

bool JobProgress::isMarked(int row) const
{
    return row >= 1 && row <= m_rowDone.size() && m_rowDone[row - 1] == Marked;
}

int JobProgress::sectionOf(int row) const
{
    return row >= 1 && row <= m_sectionOf.size() ? m_sectionOf[row - 1] : 0;
}

int JobProgress::sectionDone(int sectionRow) const
{
    return sectionRow >= 1 && sectionRow <= m_sections.size() ? m_sections[sectionRow - 1].done : 0;
}

int JobProgress::sectionTotal(int sectionRow) const
{
    return sectionRow >= 1 && sectionRow <= m_sections.size() ? m_sections[sectionRow - 1].total : 0;
}

} // namespace quillby
