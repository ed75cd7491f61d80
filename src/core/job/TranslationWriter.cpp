/*
 * Runs a thread that batches submitted commits and writes them through the document cache.
 * submit() queues a commit under the mutex and wakes run(). run() takes the whole queue as one
 * batch, writes it with the lock released, and retries a refused batch one commit at a time. Any
 * report other than Written sets m_stopped, and run() then takes no work until resume().
 * waitIdle() and the destructor depend on m_idle and m_wake being notified at each change.
 */
#include "job/TranslationWriter.h"

#include "ini/DocumentCache.h"
#include "ini/IniDocument.h"

#include <QFileInfo>

#include <chrono>

namespace quillby {

TranslationWriter::TranslationWriter(DocumentCache& documents, std::function<void()> reported)
    : m_documents(documents)
    , m_reported(std::move(reported))
    , m_thread([this] { run(); })
{}

TranslationWriter::~TranslationWriter()
{
    {
        const std::lock_guard lock(m_mutex);
        // m_ending is set under the lock before the notify, so run() cannot miss the wake between
        // checking its predicate and waiting.
        m_ending = true;
    }
    m_wake.notify_all();
    // The join also waits for queued batches, because run() keeps taking them until the queue is
    // empty or stopped.
    m_thread.join();
}

void TranslationWriter::setFile(const QString& path, bool exists)
{
    const std::lock_guard lock(m_mutex);
    m_path = path;
    m_exists = exists;
}

void TranslationWriter::submit(Commit commit)
{
    {
        const std::lock_guard lock(m_mutex);
        m_queued.append(std::move(commit));
    }
    m_wake.notify_all();
}

QList<TranslationWriter::Report> TranslationWriter::takeReports()
{
    const std::lock_guard lock(m_mutex);
    // The exchange leaves the list empty, so each report is handed out only once.
    return std::exchange(m_reports, {});
}

bool TranslationWriter::waitIdle(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // A stopped queue counts as idle even with commits left, since nothing takes them until
    // resume().
    const auto idle = [this] { return !m_busy && (m_queued.isEmpty() || m_stopped); };
    if (timeoutMs < 0) {
        m_idle.wait(lock, idle);
        return true;
    }
    return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), idle);
}

bool TranslationWriter::hasWork() const
{
    const std::lock_guard lock(m_mutex);
    return m_busy || !m_queued.isEmpty() || !m_reports.isEmpty();
}

bool TranslationWriter::isStopped() const
{
    const std::lock_guard lock(m_mutex);
    return m_stopped;
}

void TranslationWriter::resume()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = false;
    }
    m_wake.notify_all();
}

QList<TranslationWriter::Commit> TranslationWriter::takeQueued()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_queued, {});
}

void TranslationWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_ending || (!m_stopped && !m_queued.isEmpty()); });
        // After the wait, if the queue is neither stopped nor empty there is work. Otherwise only
        // m_ending could have woken the thread, so it returns.
        if (m_stopped || m_queued.isEmpty())
            return; // ending
        // Everything committed so far goes into this one write.
        const QList<Commit> batch = std::exchange(m_queued, {});
        const QString path = m_path;
        const bool exists = m_exists;
        m_busy = true;
        lock.unlock();
        QList<Report> reports{write(batch, path, exists)};
        if (reports.first().refused && batch.size() > 1) {
            // One text the file cannot take must not cost the others: one write each, up to
            // the refused one; what follows it waits behind it.
            reports.clear();
            for (qsizetype i = 0; i < batch.size(); ++i) {
                // Once an earlier single write has succeeded, the file exists. Example: a new file
                // with three commits where the second is refused. Commit 1 is written with exists
                // false, commit 2 is tried with exists true and fails, and commit 3 goes back to
                // the queue.
                reports.append(write({batch[i]}, path, exists || !reports.isEmpty()));
                if (reports.last().outcome != Outcome::Written) {
                    lock.lock();
                    // The rest goes ahead of anything submitted meanwhile, so writes keep commit
                    // order.
                    m_queued = batch.mid(i + 1) + m_queued;
                    lock.unlock();
                    break;
                }
            }
        }
        lock.lock();
        m_busy = false;
        for (Report& report : reports) {
            // Written marks the file as existing for the gone-file check of later writes; any
            // other outcome stops the queue.
            if (report.outcome == Outcome::Written)
                m_exists = true;
            else
                m_stopped = true;
            m_reports.append(std::move(report));
        }
        m_idle.notify_all();
        lock.unlock();
        // The callback runs without the lock, so it can call takeReports() or other members
        // without deadlocking on the non-recursive mutex.
        m_reported();
        lock.lock();
    }
}

TranslationWriter::Report TranslationWriter::write(const QList<Commit>& batch, const QString& path, bool exists)
{
    Report report;
    report.commits = batch;
    // A file gone since it was read would come back with only these keys in it.
    if (exists && !QFileInfo(path).isFile()) {
        report.outcome = Outcome::Recheck;
        return report;
    }
    bool conflict = false;
    bool reread = false;
    const Result written = m_documents.write(
        path,
        [&](IniDocument& document) {
            // A key whose text in the file is neither what we know of it nor what we write was
            // changed by another program: the owner asks before it is overwritten. The first
            // commit of a key in the batch says what we know.
            QList<QPair<QString, QString>> seen;
            for (const Commit& commit : batch) {
                const QPair<QString, QString> name{commit.section, commit.key};
                if (seen.contains(name))
                    continue;
                seen.append(name);
                // A missing key reads as commit.original, the same base the owner used for
                // believed.
                const QString inFile = document.value(commit.section, commit.key).value_or(commit.original);
                // Example: with believed "Open" and text "Apri", a file holding either is
                // accepted, while "Ouvrir" is a conflict. The failure returned here ends the
                // write.
                if (inFile != commit.believed && inFile != commit.text) {
                    conflict = true;
                    return Result::failure(QString());
                }
            }
            for (const Commit& commit : batch) {
                // The first text the document refuses stops the loop. Its failure becomes Failed
                // below with refused set, and run() then retries the batch commit by commit.
                if (Result set = document.setValue(commit.section, commit.key, commit.text); !set) {
                    report.refused = true;
                    return set;
                }
            }
            return Result::success();
        },
        &reread);
    // Conflict is tested first because it also returned a failure, which must not be reported as
    // Failed.
    if (conflict) {
        report.outcome = Outcome::Recheck;
    } else if (!written) {
        report.outcome = Outcome::Failed;
        report.error = written.error();
    } else {
        report.otherChangeKept = reread;
    }
    return report;
}

} // namespace quillby
