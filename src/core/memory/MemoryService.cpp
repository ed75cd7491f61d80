/*
 * Runs a TranslationMemory on a low-priority thread of its own. Each public call copies its
 * arguments into a lambda queued to m_context, an object living on that thread, so requests run
 * one after another in the order they are made. Answers come back by queuing a second lambda onto
 * this object, and that object's thread emits the signal. Only the worker thread touches the
 * memory, its idle timer and m_reported. The first lambda queued creates and opens the memory, so
 * every later request finds m_memory set.
 */
#include "memory/MemoryService.h"

#include "job/JobReader.h"
#include "memory/TranslationMemory.h"
#include "spelling/TargetLanguage.h"

#include <QDateTime>
#include <QFileInfo>

namespace quillby {

MemoryService::MemoryService(const QString& path, QObject* parent)
    : QObject(parent)
    , m_context(new QObject)
{
    qRegisterMetaType<QList<quillby::Suggestion>>();
    m_thread.setObjectName(QStringLiteral("TranslationMemory"));
    m_context->moveToThread(&m_thread);
    m_thread.start(QThread::LowPriority);
    // Each service has a connection of its own, named for the object.
    const QString connection = QStringLiteral("memory-%1").arg(quintptr(this), 0, 16);
    post([this, path, connection] {
        // Made inside the lambda with m_context as parent, so the timer belongs to the memory's
        // thread and its timeout runs there.
        m_idle = new QTimer(m_context);
        m_idle->setSingleShot(true);
        m_idle->setInterval(2000);
        // wrote() restarts this single-shot timer, so the log is folded in 2000 ms after the last
        // write.
        QObject::connect(m_idle, &QTimer::timeout, m_context, [this] { m_memory->checkpoint(); });
        m_memory = std::make_unique<TranslationMemory>(connection);
        // A failure to open is reported once; the memory then stays closed, and each later request
        // checks isOpen.
        if (Result opened = m_memory->open(path); !opened)
            report(opened.error());
    });
}

MemoryService::~MemoryService()
{
    // The timer and the memory are taken down on their own thread, and this call waits for that,
    // because a Qt SQL connection may be used only from the thread that made it; only after that
    // is the thread stopped.
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            m_idle->stop();
            m_memory.reset();
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_context;
}

template<typename Work>
void MemoryService::post(Work&& work)
{
    // All work is queued on an object of one thread, so it runs in the order it is posted.
    QMetaObject::invokeMethod(m_context, std::forward<Work>(work), Qt::QueuedConnection);
}

void MemoryService::report(const QString& error)
{
    // Only the first error is emitted, whichever request met it.
    if (m_reported)
        return;
    m_reported = true;
    QMetaObject::invokeMethod(
        this, [this, error] { emit failed(error); }, Qt::QueuedConnection);
}

void MemoryService::wrote()
{
    m_idle->start();
}

void MemoryService::waitForIdle()
{
    // This empty call blocks until it has run, and since work runs in order, every request posted
    // before it has finished by then. The answering signals are queued to this object's thread and
    // arrive when its event loop next runs.
    QMetaObject::invokeMethod(
        m_context, [] {}, Qt::BlockingQueuedConnection);
}

void MemoryService::recordLoad(int load, const QList<MemoryUnit>& units)
{
    post([this, load, units] {
        QHash<qsizetype, QString> changed;
        if (m_memory->isOpen()) {
            if (Result recorded = m_memory->recordLoad(units, changed); !recorded)
                report(recorded.error());
            wrote();
        }
        // scanned is emitted even when the memory is closed, with nothing changed, so each load
        // gets an answer.
        QMetaObject::invokeMethod(
            this, [this, load, changed] { emit scanned(load, changed); }, Qt::QueuedConnection);
    });
}

void MemoryService::record(const QList<MemoryUnit>& units)
{
    post([this, units] {
        if (!m_memory->isOpen())
            return;
        if (Result recorded = m_memory->record(units); !recorded)
            report(recorded.error());
        wrote();
    });
}

void MemoryService::forget(const QString& file, const QList<QPair<QString, QString>>& keys)
{
    post([this, file, keys] {
        if (!m_memory->isOpen())
            return;
        if (Result forgotten = m_memory->forget(file, keys); !forgotten)
            report(forgotten.error());
        wrote();
    });
}

int MemoryService::suggest(const QString& language, const QString& original, const MemoryUnit& except)
{
    // The number is taken on the caller's thread before the lookup runs, so the caller can match
    // suggested() answers to its requests.
    const int request = m_nextRequest++;
    post([this, request, language, original, except] {
        QList<Suggestion> found;
        if (m_memory->isOpen()) {
            if (Result looked = m_memory->suggest(language, original, found, except); !looked)
                report(looked.error());
        }
        // A closed memory or a failed lookup answers with an empty list.
        QMetaObject::invokeMethod(
            this, [this, request, found] { emit suggested(request, found); }, Qt::QueuedConnection);
    });
    return request;
}

void MemoryService::import(const QString& original, const QString& translated, const QString& language)
{
    post([this, original, translated, language] {
        // Sends the count and the error back to this object's thread as imported().
        auto finish = [this](int count, const QString& error) {
            QMetaObject::invokeMethod(
                this, [this, count, error] { emit imported(count, error); }, Qt::QueuedConnection);
        };
        if (!m_memory->isOpen()) {
            finish(0, tr("The translation memory is not open.", "MemoryNotOpen"));
            return;
        }
        Job job;
        job.OriginalFile = original;
        job.TranslationFile = translated;
        // If the original is missing or either file has a problem, the import ends with nothing
        // recorded; the problems, joined by line breaks, are the error.
        const JobReader::Outcome read = JobReader::read(job, false);
        if (!read.originalFound || !read.problems.isEmpty()) {
            finish(0, read.problems.isEmpty() ? tr("The original file cannot be read.", "MemoryOriginalUnreadable")
                                              : read.problems.join(u'\n'));
            return;
        }
        QString target = language;
        if (target.isEmpty()) {
            QString value;
            for (const JobRow& row : read.rows) {
                // The LANGUAGE key matches when trimmed, in any case; its translation goes to
                // TargetLanguage::guess together with the file name.
                if (row.isKey() && row.key.trimmed().compare(QLatin1String("LANGUAGE"), Qt::CaseInsensitive) == 0) {
                    value = row.translation;
                    break;
                }
            }
            target = TargetLanguage::guess(translated, value);
        }
        if (target.isEmpty()) {
            finish(0, tr("The language of %1 cannot be told from its name or a LANGUAGE= key.", "MemoryLanguageUnknown")
                          .arg(QFileInfo(translated).fileName()));
            return;
        }
        const QString file = QFileInfo(translated).absoluteFilePath();
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QList<MemoryUnit> units;
        for (const JobRow& row : read.rows) {
            // Only rows that are keys, are translated and need translation become units, and all
            // of them get the same confirmation time.
            if (row.isKey() && row.isTranslated() && row.needsTranslation())
                units.append({row.original, row.translation, target, file, row.section, row.key, now});
        }
        // In slices, so that the bar moves.
        constexpr qsizetype Slice = 5000;
        const int total = int(units.size());
        for (qsizetype from = 0; from < units.size(); from += Slice) {
            // Each slice is a transaction of its own, so a failure keeps the slices before it.
            // With 12000 units, progress goes 5000, 10000 and 12000 of 12000, and a failure in the
            // third slice reports 10000 with the error.
            if (Result recorded = m_memory->record(units.mid(from, Slice)); !recorded) {
                finish(int(from), recorded.error());
                return;
            }
            const int done = int(std::min(units.size(), from + Slice));
            QMetaObject::invokeMethod(
                this, [this, done, total] { emit importProgress(done, total); }, Qt::QueuedConnection);
        }
        // The idle timer is restarted once, after the last slice.
        wrote();
        finish(total, QString());
    });
}

} // namespace quillby
