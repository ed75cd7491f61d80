#pragma once

#include "memory/MemoryUnit.h"
#include "memory/Suggestion.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <memory>

namespace quillby {

class TranslationMemory;

// The translation memory of the run, on a thread of its own with its own connection, so
// that no load, write or lookup of the memory holds up the window. Requests are queued in
// the order they are made and answered by signals. A memory that cannot be opened or
// written is reported once by failed(), and the requests after that are answered empty.
class MemoryService : public QObject
{
    Q_OBJECT

public:
    // path: the database file; its folder is made when missing.
    explicit MemoryService(const QString& path, QObject* parent = nullptr);
    ~MemoryService() override;

    // A job's translated keys, as a load read them; scanned() answers with the originals
    // that changed since their translations were confirmed.
    void recordLoad(int load, const QList<MemoryUnit>& units);
    void record(const QList<MemoryUnit>& units);
    void forget(const QString& file, const QList<QPair<QString, QString>>& keys);
    // Returns the number suggested() answers with.
    int suggest(const QString& language, const QString& original, const MemoryUnit& except);
    // Adds the translated keys of a pair of files; imported() answers with their count.
    // language: "" to take it from the translated file's LANGUAGE= key or name.
    void import(const QString& original, const QString& translated, const QString& language);

    // Waits until every request made so far has been answered; for tests and the benchmark.
    void waitForIdle();

signals:
    void failed(const QString& error);
    // By index into the units of the load, the original the memory knows.
    void scanned(int load, const QHash<qsizetype, QString>& changed);
    void suggested(int request, const QList<quillby::Suggestion>& suggestions);
    void importProgress(int done, int total);
    void imported(int units, const QString& error);

private:
    // Runs on the memory's thread; false when the memory is not there.
    template<typename Work>
    void post(Work&& work);
    void report(const QString& error);
    // On m_thread, after each write: the log is folded in once the memory has been idle.
    void wrote();

    QThread m_thread;
    QObject* m_context;                          // lives on m_thread
    std::unique_ptr<TranslationMemory> m_memory; // used on m_thread only
    bool m_reported = false;                     // on m_thread
    QTimer* m_idle = nullptr;                    // on m_thread
    int m_nextRequest = 1;
};

} // namespace quillby
