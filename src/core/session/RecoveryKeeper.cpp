/*
 * Follows the store. Each reset reloads the rows kept for the newly loaded job's translated file
 * as waiting rows. Each change of a key row into or out of the not-saved state rewrites the file
 * with the waiting rows, the not-saved rows in row order, the orphans and any extra rows. An empty
 * m_path means nothing is kept. m_keptThisRun outlives resets, so a job loaded again can tell that
 * its waiting rows came from this run.
 */
#include "session/RecoveryKeeper.h"

#include "job/JobStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace quillby {

RecoveryKeeper::RecoveryKeeper(JobStore* store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    connect(store, &JobStore::rowsReset, this, &RecoveryKeeper::reset);
    connect(store, &JobStore::rowChanged, this, &RecoveryKeeper::rowChanged);
}

void RecoveryKeeper::reset()
{
    // Everything is cleared before the early return, so a job with the keeper off or no translated
    // file holds nothing from the previous job.
    m_notSaved.clear();
    m_waiting.clear();
    m_orphans.clear();
    m_readProblem.clear();
    m_waitingKeptThisRun = false;
    m_path.clear();
    m_translationFile = m_store->job().TranslationFile;
    if (!isOn() || !Job::isChosen(m_translationFile))
        return;
    m_path = RecoveryFile::pathFor(m_folder, m_translationFile);
    // RecoveryFile::read clears m_waiting first, so a failed read leaves no waiting rows.
    if (Result read = RecoveryFile::read(m_path, m_translationFile, m_waiting); !read) {
        // Put aside, never written over: a person may still get the rows out of it.
        const QString aside = m_path + QStringLiteral(".damaged-") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
        if (QFile::rename(m_path, aside)) {
            m_readProblem = tr("%1\n\nIt was put aside as \"%2\".", "RecoveryPutAside")
                                .arg(read.error(), QDir::toNativeSeparators(aside));
        } else {
            m_readProblem = tr("%1\n\nIt was left as it is, so translations whose write fails now are not kept "
                               "there.",
                               "RecoveryLeft")
                                .arg(read.error());
            // With no path, keeping stays off for this job, so the damaged file that could not be
            // moved is never written over.
            m_path.clear();
        }
    }
    // Example: a write fails, the job is loaded again, and the rows read back were written by this
    // run, so this is true.
    m_waitingKeptThisRun = !m_waiting.isEmpty() && m_keptThisRun.contains(m_path);
}

void RecoveryKeeper::rowChanged(int row)
{
    // Section rows, and every row while no path is set, are ignored.
    if (m_path.isEmpty() || !m_store->isKeyRow(row))
        return;
    const bool notSaved = m_store->row(row).state == RowState::NotSaved;
    // A saved row that was never tracked needs no write. Example: row 7 fails and is added and
    // written; once it saves, it is removed and the file is rewritten without it.
    if (!notSaved && !m_notSaved.contains(row))
        return;
    if (notSaved)
        m_notSaved.insert(row);
    else
        m_notSaved.remove(row);
    // A failed write is dropped here, and the row stays in m_notSaved, so the next write tries
    // again.
    static_cast<void>(writeNow());
}

int RecoveryKeeper::putBack()
{
    int count = 0;
    // Each row leaves the waiting ones as it is placed, so the file always holds them all.
    const QList<RecoveryFile::Row> rows = m_waiting;
    for (const RecoveryFile::Row& kept : rows) {
        m_waiting.removeOne(kept);
        const QList<JobRow>& all = m_store->rows();
        const auto found = std::find_if(all.begin(), all.end(), [&](const JobRow& row) {
            return row.isKey() && row.section == kept.section && row.key == kept.key;
        });
        if (found == all.end()) {
            m_orphans.append(kept);
            continue;
        }
        // Row numbers start at 1: a row found at index 4 is number 5.
        const int number = int(found - all.begin()) + 1;
        if (found->translation == kept.text)
            continue; // the file holds it by now
        m_store->keepUnsaved(number, kept.text, kept.error);
        ++count;
    }
    // One final write stores the new split of rows even when none was put back.
    static_cast<void>(writeNow());
    return count;
}

Result RecoveryKeeper::discard()
{
    // Only the waiting rows go; the not-saved rows and the orphans stay in the file.
    m_waiting.clear();
    return writeNow();
}

Result RecoveryKeeper::writeNow(const QList<RecoveryFile::Row>& extra)
{
    // With no path nothing is kept, and this counts as success.
    if (m_path.isEmpty())
        return Result::success();
    QList<RecoveryFile::Row> rows = m_waiting;
    // The set has no order, so the rows are sorted to write them in row order.
    QList<int> numbers = m_notSaved.values();
    std::sort(numbers.begin(), numbers.end());
    for (const int number : std::as_const(numbers)) {
        const JobRow& row = m_store->row(number);
        // The unsaved text is written, not the translation held by the row.
        rows.append({row.section, row.key, row.original, row.unsavedText, row.error});
    }
    rows.append(m_orphans);
    rows.append(extra);
    Result written = RecoveryFile::write(m_path, m_translationFile, rows);
    // A write with no rows removes the file, so the path is not marked as kept.
    if (written && !rows.isEmpty())
        m_keptThisRun.insert(m_path);
    return written;
}

} // namespace quillby
