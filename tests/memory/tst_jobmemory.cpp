/*
 * Tests JobSession with a MemoryService on a small English and Italian job. It covers marking rows
 * whose original changed since the memory last knew it, the ways those marks are cleared, and
 * suggestions drawn from the memory. init() writes both language files, deletes the memory
 * database, and builds a new service and a session that uses it. load() reads the job and then
 * waits for the service's scanned signal, because the memory answers a read later.
 */
#include "RecordingPort.h"
#include "TestFiles.h"

#include "commands/ConfirmTranslationCommand.h"
#include "memory/MemoryService.h"
#include "review/OriginalChanges.h"
#include "review/RowFilter.h"
#include "session/JobMemory.h"
#include "session/JobSession.h"
#include "session/SessionOptions.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;

namespace {

const QByteArray Original = "[General]\r\nOpen=Open the file\r\nClose=Close\r\nSave=Save\r\nNew=New\r\nOK=OK\r\n";
// The translation lacks OK, so row 6 stays untranslated.
const QByteArray Translation = "[General]\r\nOpen=Apri il file\r\nClose=Chiudi\r\nSave=Salva\r\nNew=Nuovo\r\n";

} // namespace

class JobMemoryTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Job m_job;
    std::unique_ptr<MemoryService> m_service;
    std::unique_ptr<JobSession> m_session;
    std::unique_ptr<QSignalSpy> m_scanned;

    // Reads the job and waits for the memory's answer.
    bool load()
    {
        // The count is taken before the read, so the wait ends only on an answer to this read and
        // not on an earlier one.
        const qsizetype before = m_scanned->size();
        if (!m_session->read(m_job))
            return false;
        return QTest::qWaitFor([&] { return m_scanned->size() > before; });
    }

    QList<int> flagged() const
    {
        QList<int> rows;
        // Walks every row of the store from 1 and keeps those marked as having a changed original.
        for (int row = 1; row <= m_session->store().rowCount(); ++row) {
            if (m_session->originalChanges().has(row))
                rows << row;
        }
        return rows;
    }

private slots:
    void init()
    {
        m_job.OriginalFile = m_dir.filePath(QStringLiteral("en.lng"));
        m_job.TranslationFile = m_dir.filePath(QStringLiteral("Italiano.lng"));
        QVERIFY(test::writeBytes(m_job.OriginalFile, Original));
        QVERIFY(test::writeBytes(m_job.TranslationFile, Translation));
        // The temporary folder lives as long as the test object, so the database is deleted here
        // to give each test an empty memory.
        QFile::remove(m_dir.filePath(QStringLiteral("memory.sqlite")));
        m_service = std::make_unique<MemoryService>(m_dir.filePath(QStringLiteral("memory.sqlite")));
        m_session = std::make_unique<JobSession>();
        m_session->setMemoryService(m_service.get());
        // The spy is made after the service and kept in a member so that load() can count answered
        // scans.
        m_scanned = std::make_unique<QSignalSpy>(m_service.get(), &MemoryService::scanned);
    }

    void cleanup()
    {
        // Torn down in the reverse order of their making: the spy and the session go before the
        // service they refer to.
        m_scanned.reset();
        m_session.reset();
        m_service.reset();
    }

    // Rows: 1 [General], 2 Open, 3 Close, 4 Save, 5 New, 6 OK (not translated).
    void changedOriginalsAreFlaggedUntilCommittedOrConfirmed()
    {
        QVERIFY(load());
        QCOMPARE(m_session->memory().language(), QStringLiteral("it"));
        QCOMPARE(flagged(), QList<int>{}); // the first load records, and flags nothing

        // Open, Save, New and OK get new originals while Close keeps its own. OK has no
        // translation, so the expected marks are rows 2, 4 and 5.
        QVERIFY(test::writeBytes(m_job.OriginalFile, "[General]\r\nOpen=Open a file\r\nClose=Close\r\n"
                                                     "Save=Save all\r\nNew=New item\r\nOK=Okay\r\n"));
        QVERIFY(load());
        QCOMPARE(flagged(), (QList<int>{2, 4, 5}));
        QCOMPARE(m_session->originalChanges().was(2), QStringLiteral("Open the file"));
        // The old original shows in the row's note, also when the second argument is false.
        QVERIFY(m_session->noteOf(4).contains(QStringLiteral("Original was: Save")));
        QVERIFY(m_session->noteOf(4, false).contains(QStringLiteral("Original was: Save")));
        m_session->options().setFilter(RowFilter::OriginalChanged);
        QVERIFY(m_session->passesFilter(2));
        QVERIFY(!m_session->passesFilter(3));
        m_session->options().setFilter(RowFilter::All);

        // Loaded again, still flagged: nothing confirmed the translations.
        QVERIFY(load());
        // A further read still marks the same rows, since nothing has yet taken the new originals
        // as the baseline.
        QCOMPARE(flagged(), (QList<int>{2, 4, 5}));

        // A commit, the command on the current row and the session's confirmation clear a mark.
        QVERIFY(m_session->store().setTranslation(2, QStringLiteral("Apri un file")).ok());
        // A new translation on row 2 clears that row's mark.
        QCOMPARE(flagged(), (QList<int>{4, 5}));
        test::RecordingPort port;
        port.current = 4;
        // The command acts on the port's current row; on a marked row it commits and clears the
        // mark.
        ConfirmTranslationCommand().run(*m_session, port);
        QCOMPARE(port.events, QStringList{QStringLiteral("commit")});
        QCOMPARE(flagged(), QList<int>{5});
        // Row 3 has no mark, so the command only beeps.
        port.current = 3; // no mark there: a beep, and nothing else
        ConfirmTranslationCommand().run(*m_session, port);
        QCOMPARE(port.events.last(), QStringLiteral("beep"));
        QVERIFY(m_session->confirmTranslation(5).ok());
        // A row whose mark is already gone cannot be confirmed again.
        QVERIFY(!m_session->confirmTranslation(5).ok());
        QCOMPARE(flagged(), QList<int>{});
        // The file is read after the confirmations, so the comparison after the next read shows
        // that the read changes nothing.
        const QByteArray translated = test::readBytes(m_job.TranslationFile);

        // The memory keeps the new originals as the baseline; confirming wrote no file.
        QVERIFY(load());
        QCOMPARE(flagged(), QList<int>{});
        QCOMPARE(test::readBytes(m_job.TranslationFile), translated);
        // Row 2 holds its committed text, while Save was only confirmed and keeps "Salva".
        QVERIFY(translated.contains("Open=Apri un file\r\n"));
        QVERIFY(translated.contains("Save=Salva\r\n"));
    }

    void suggestionsComeFromOtherJobsOfTheLanguage()
    {
        QVERIFY(load());
        QSignalSpy suggested(m_service.get(), &MemoryService::suggested);
        // The returned number identifies the request, and the answer's first argument carries it
        // back.
        const int request = m_service->suggest(QStringLiteral("it"), QStringLiteral("Open the new file"), {});
        m_service->suggest(QStringLiteral("de"), QStringLiteral("Open the file"), {});
        // The row itself is no suggestion for itself.
        m_service->suggest(QStringLiteral("it"), QStringLiteral("Open the file"), m_session->memory().unitOf(2));
        // The answers are indexed below in the order they were asked.
        QTRY_COMPARE(suggested.size(), 3);
        QCOMPARE(suggested[0].at(0).toInt(), request);
        const auto first = suggested[0].at(1).value<QList<Suggestion>>();
        QCOMPARE(first.size(), 1);
        QCOMPARE(first[0].translation, QStringLiteral("Apri il file"));
        // "Open the new file" has one word more than the recorded "Open the file", so three of
        // four words match and the score is 75.
        QCOMPARE(first[0].percent, 75);
        QCOMPARE(first[0].key, QStringLiteral("Open"));
        // The German request finds nothing in a memory of Italian units. The third request leaves
        // out the row's own unit, which leaves nothing.
        QVERIFY(suggested[1].at(1).value<QList<Suggestion>>().isEmpty());
        QVERIFY(suggested[2].at(1).value<QList<Suggestion>>().isEmpty());
    }
};

QTEST_GUILESS_MAIN(JobMemoryTest)
#include "tst_jobmemory.moc"
