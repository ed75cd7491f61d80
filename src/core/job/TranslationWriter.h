#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace quillby {

class DocumentCache;

// Writes committed edits of single keys into the translated file on a thread of its own, so
// that a commit never waits for the disk. Writes run strictly in the order of the commits;
// commits that arrive while a write runs go together into the next write, so the file always
// holds a prefix of the commits. A write that fails, or that finds the file gone or one of
// its keys changed by another program, writes nothing and stops the queue until the owner
// has dealt with it and calls resume(): the owner asks the user on its own thread.
class TranslationWriter
{
public:
    struct Commit
    {
        int row = 0;
        QString section;
        QString key;
        QString original; // what a missing key reads as
        QString text;
        QString believed; // what the file holds for the key when every earlier commit is written
    };
    enum class Outcome
    {
        Written,
        Failed,  // the file is as it was; error says why
        Recheck, // the file is gone or another program changed one of the keys: nothing written
    };
    struct Report
    {
        Outcome outcome = Outcome::Written;
        QList<Commit> commits; // in the order they were committed
        QString error;
        bool otherChangeKept = false; // the file held another program's change to other keys
        bool refused = false;         // the file cannot take one of the texts
    };

    // documents: the parse of the file kept between writes, used only on the writer's thread
    // while it writes. reported: called on the writer's thread after each report is ready.
    TranslationWriter(DocumentCache& documents, std::function<void()> reported);
    // Writes what is queued, unless stopped by a failure, and ends the thread.
    ~TranslationWriter();
    TranslationWriter(const TranslationWriter&) = delete;
    TranslationWriter& operator=(const TranslationWriter&) = delete;

    // The file the next writes go to, and whether it exists now, so that one gone since is
    // noticed. Only while idle.
    void setFile(const QString& path, bool exists);

    void submit(Commit commit);
    QList<Report> takeReports();
    // Waits until no write runs and nothing is queued, or the queue is stopped; false when the
    // time ran out (timeoutMs < 0: no limit).
    bool waitIdle(int timeoutMs = -1);
    // Whether anything is queued or being written or reported.
    bool hasWork() const;
    bool isStopped() const;
    // After a report that stopped the queue has been dealt with.
    void resume();
    // Takes the commits not yet being written out of the queue.
    QList<Commit> takeQueued();

private:
    void run();
    Report write(const QList<Commit>& batch, const QString& path, bool exists);

    DocumentCache& m_documents;
    std::function<void()> m_reported;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    QList<Commit> m_queued;
    QList<Report> m_reports;
    QString m_path;
    bool m_exists = false;
    bool m_busy = false;
    bool m_stopped = false; // by a report the owner has not dealt with yet
    bool m_ending = false;
    std::thread m_thread; // last: starts when everything else is ready
};

} // namespace quillby
