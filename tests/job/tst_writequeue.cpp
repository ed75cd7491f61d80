/*
 * Exercises background writing of translations. JobStore::commitTranslation updates a row at once
 * and queues a TranslationWriter::Commit, which is written to the translation file in the
 * background; finishWrites, reset, abandonWrites and deleting the store decide how the queue is
 * drained. Most tests drive a JobStore loaded from a temporary original and translation, while
 * others drive a TranslationWriter alone through LoneWriter and read its Reports after waitIdle.
 * The checks cover commit order, one written signal per commit, and NotSaved marks on just the
 * rows a failed write carried. They also cover stopping and resuming after a Recheck or Failed
 * report, and what is kept when an end cannot wait.
 */
#include "TestFiles.h"

#include "ini/DocumentCache.h"
#include "ini/ProfileAccess.h"
#include "job/JobReader.h"
#include "job/JobStore.h"
#include "job/TranslationWriter.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace quillby;

namespace {

// Ten keys, so that a burst has rows enough.
QByteArray numbered(const char* value)
{
    // Each value ends in its key's number, so "Text 3" and "Testo 3" tell both the key and the
    // file apart. The leading comment line lets a test check that a rewrite keeps it.
    QByteArray text = "; header\r\n[Keys]\r\n";
    for (int i = 1; i <= 10; ++i)
        text += "Key" + QByteArray::number(i) + '=' + value + QByteArray::number(i) + "\r\n";
    return text;
}

// The two files differ only in the word before each number.
const QByteArray Original = numbered("Text ");
const QByteArray Translation = numbered("Testo ");

// A writer of its own on a translated file of its own.
struct LoneWriter
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("it.lng"));
    DocumentCache documents{1};
    // The writer's callback does nothing; these tests learn the results only through waitIdle and
    // takeReports.
    TranslationWriter writer{documents, [] {}};

    // The translated bytes are written before the writer is pointed at the file; false means the
    // file could not be made.
    bool start()
    {
        if (!test::writeBytes(path, Translation))
            return false;
        writer.setFile(path, true);
        return true;
    }
};

using Outcome = TranslationWriter::Outcome;

} // namespace

// Commits written in the background: the file holds a prefix of the commits, a failure marks
// exactly the rows it carried, and every other write, reset or end waits for the queue.
class WriteQueueTest : public QObject
{
    Q_OBJECT

private:
    // A fresh folder for each test; the next init replaces it.
    std::unique_ptr<QTemporaryDir> m_dir;
    Job m_job;
    // Parented to the test object, but deleted in cleanup or by a test itself, so that the queue's
    // end runs inside the test that made it.
    JobStore* m_store = nullptr;

    // Reads the job from disk and resets the store with its rows. When the reader also parsed the
    // translation, its bytes and document are handed to the store.
    void load()
    {
        JobReader::Outcome outcome = JobReader::read(m_job, false);
        QVERIFY(outcome.originalFound);
        m_store->reset(m_job, std::move(outcome.rows));
        if (outcome.translationDocument)
            m_store->adoptTranslationParse(std::move(outcome.translationBytes),
                                           std::move(*outcome.translationDocument));
    }

    // Row of KeyN: the header's section row is 1.
    static int rowOf(int key) { return key + 1; }
    // Reads KeyN from the file on disk, or "(none)" when it is absent, so a check sees what landed
    // and not what the store shows.
    QString inFile(int key) const
    {
        return ReadProfileValue(m_job.TranslationFile, QStringLiteral("Keys"), QStringLiteral("Key%1").arg(key),
                                QStringLiteral("(none)"));
    }

    // The fields in order: the row (key + 1, as rowOf gives), the section, the key, the original
    // text, the new text, and the value the caller believes the file holds. The writer checks that
    // last value before writing.
    static TranslationWriter::Commit commit(int key, const QString& text, const QString& believed)
    {
        return {
            key + 1, QStringLiteral("Keys"), QStringLiteral("Key%1").arg(key), QStringLiteral("Text %1").arg(key), text,
            believed};
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_job.OriginalFile = m_dir->filePath(QStringLiteral("en.lng"));
        m_job.TranslationFile = m_dir->filePath(QStringLiteral("it.lng"));
        m_job.ReferenceFile = Job::unchosenPath();
        QVERIFY(test::writeBytes(m_job.OriginalFile, Original));
        QVERIFY(test::writeBytes(m_job.TranslationFile, Translation));
        m_store = new JobStore(this);
        // Background writing is turned on before load, so every commit in these tests goes through
        // the queue.
        m_store->setWritesInBackground(true);
        load();
    }

    void cleanup()
    {
        delete m_store;
        m_store = nullptr;
    }

    void aBurstLandsInOrderWithOneUndoStepPerCommit()
    {
        QSignalSpy written(m_store, &JobStore::written);
        QSignalSpy files(m_store, &JobStore::fileWritten);
        // Every key once, then the first three again: later commits of a key win.
        QStringList expected;
        // Thirteen commits: the ten keys once, then keys 1 to 3 a second time.
        for (int key = 1; key <= 10; ++key)
            QVERIFY(m_store->commitTranslation(rowOf(key), QStringLiteral("Primo %1").arg(key)));
        for (int key = 1; key <= 3; ++key)
            QVERIFY(m_store->commitTranslation(rowOf(key), QStringLiteral("Secondo %1").arg(key)));
        // The table shows every commit at once.
        QCOMPARE(m_store->row(rowOf(2)).translation, QStringLiteral("Secondo 2"));
        QVERIFY(m_store->isSaving(rowOf(2)));
        // finishWrites waits for the queue; after it nothing is still saving.
        QVERIFY(m_store->finishWrites());

        QVERIFY(!m_store->isSaving());
        for (int key = 1; key <= 10; ++key) {
            const QString text =
                QStringLiteral("%1 %2").arg(key <= 3 ? QStringLiteral("Secondo") : QStringLiteral("Primo")).arg(key);
            QCOMPARE(inFile(key), text);
            QCOMPARE(m_store->row(rowOf(key)).state, RowState::Edited);
        }
        // One written signal per commit, in commit order, each with one Change. Entries 0 to 9 are
        // keys 1 to 10; entries 10 to 12 are keys 1 to 3 again, whose before text is the first
        // commit's. For example, i = 11 gives rowOf(2) = 3 with before "Primo 2".
        QCOMPARE(written.size(), 13);
        for (qsizetype i = 0; i < written.size(); ++i) {
            const auto changes = written[i][0].value<QList<JobStore::Change>>();
            QCOMPARE(changes.size(), 1);
            QCOMPARE(changes[0].row, rowOf(i < 10 ? int(i) + 1 : int(i) - 9));
            if (i >= 10)
                QCOMPARE(changes[0].before, QStringLiteral("Primo %1").arg(i - 9));
        }
        // Queued commits may be written to the file together, so fileWritten is held only to
        // between 1 and 13 signals.
        QVERIFY(files.size() >= 1 && files.size() <= 13);
        // The rewritten file still starts with its leading comment line.
        QVERIFY(test::readBytes(m_job.TranslationFile).startsWith("; header\r\n"));
    }

    // The writer on its own, stopped by a first report so that what follows is queued together.
    void queuedCommitsGoTogetherAndARefusedTextCostsOnlyItsRow()
    {
        LoneWriter lone;
        QVERIFY(lone.start());
        const QString& path = lone.path;
        TranslationWriter& writer = lone.writer;

        // Key1 is not what we believe it is: the queue stops without writing.
        writer.submit(commit(1, QStringLiteral("Uno"), QStringLiteral("something else")));
        // The believed value does not match the file, so the writer gives one Recheck report,
        // stops, and leaves the file byte for byte as it was.
        QVERIFY(writer.waitIdle());
        QList<TranslationWriter::Report> reports = writer.takeReports();
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].outcome, Outcome::Recheck);
        QVERIFY(writer.isStopped());
        QCOMPARE(test::readBytes(path), Translation);

        writer.submit(commit(2, QStringLiteral("Due"), QStringLiteral("Testo 2")));
        writer.submit(commit(3, QStringLiteral("Tre\nrighe"), QStringLiteral("Testo 3")));
        writer.submit(commit(4, QStringLiteral("Quattro"), QStringLiteral("Testo 4")));
        // The three commits were queued while the writer was stopped; resume starts them in order.
        writer.resume();
        QVERIFY(writer.waitIdle());
        reports = writer.takeReports();
        // Two reports: Key2 written on its own, then Key3 refused. Key3's text holds a line break,
        // the one thing that sets it apart. Key4 is not written and stays queued behind Key3.
        QCOMPARE(reports.size(), 2);
        QCOMPARE(reports[0].outcome, Outcome::Written);
        QCOMPARE(reports[0].commits.size(), 1);
        QCOMPARE(reports[1].outcome, Outcome::Failed);
        QCOMPARE(reports[1].commits.first().key, QStringLiteral("Key3"));
        QVERIFY(!reports[1].error.isEmpty());
        // The commit after the refused one waits behind it.
        QVERIFY(writer.isStopped());
        QCOMPARE(ReadProfileValue(path, QStringLiteral("Keys"), QStringLiteral("Key2"), {}), QStringLiteral("Due"));
        QCOMPARE(ReadProfileValue(path, QStringLiteral("Keys"), QStringLiteral("Key4"), {}), QStringLiteral("Testo 4"));
        // A second resume lets Key4 through; afterwards hasWork is false, as nothing is left
        // queued.
        writer.resume();
        QVERIFY(writer.waitIdle());
        reports = writer.takeReports();
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].outcome, Outcome::Written);
        QCOMPARE(ReadProfileValue(path, QStringLiteral("Keys"), QStringLiteral("Key4"), {}), QStringLiteral("Quattro"));
        QVERIFY(!writer.hasWork());
    }

    void aFileGoneIsNotMadeAgainBehindTheUsersBack()
    {
        LoneWriter lone;
        QVERIFY(lone.start());
        const QString& path = lone.path;
        TranslationWriter& writer = lone.writer;
        // The file is deleted before the commit. The writer reports Recheck and does not create a
        // new file in its place.
        QVERIFY(QFile::remove(path));
        writer.submit(commit(1, QStringLiteral("Uno"), QStringLiteral("Testo 1")));
        QVERIFY(writer.waitIdle());
        const QList<TranslationWriter::Report> reports = writer.takeReports();
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].outcome, Outcome::Recheck);
        QVERIFY(!QFile::exists(path));
    }

    void aFailedWriteMarksExactlyItsRowsNotSaved()
    {
        // A folder where the file was: no write can replace it, though nothing says so at once.
        QVERIFY(QFile::remove(m_job.TranslationFile));
        QVERIFY(QDir().mkdir(m_job.TranslationFile));
        // The check asks for at least one writeFailed signal, leaving open whether the two commits
        // failed in one write or in two.
        QSignalSpy failed(m_store, &JobStore::writeFailed);
        QVERIFY(m_store->commitTranslation(rowOf(1), QStringLiteral("Uno")));
        QVERIFY(m_store->commitTranslation(rowOf(2), QStringLiteral("Due")));
        QVERIFY(m_store->finishWrites());

        QVERIFY(failed.size() >= 1);
        int notSaved = 0;
        for (int key = 1; key <= 10; ++key) {
            const JobRow& row = m_store->row(rowOf(key));
            // Keys 3 to 10 were never committed and stay Translated. Keys 1 and 2 become NotSaved,
            // with the file's text as their translation, the typed text as unsavedText, and an
            // error.
            if (key > 2) {
                QCOMPARE(row.state, RowState::Translated);
                continue;
            }
            QCOMPARE(row.state, RowState::NotSaved);
            QCOMPARE(row.translation, QStringLiteral("Testo %1").arg(key)); // what the file held
            QCOMPARE(row.unsavedText, key == 1 ? QStringLiteral("Uno") : QStringLiteral("Due"));
            QVERIFY(!row.error.isEmpty());
            ++notSaved;
        }
        // The store's count agrees with the rows found NotSaved, two here.
        QCOMPARE(m_store->notSavedCount(), notSaved);
        // No write put a file where the folder is.
        QVERIFY(QFileInfo(m_job.TranslationFile).isDir());
    }

    void anotherProgramsChangeToAQueuedKeyIsAskedAbout_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("kept") << false;
        QTest::newRow("overwritten") << true;
    }

    void anotherProgramsChangeToAQueuedKeyIsAskedAbout()
    {
        QFETCH(bool, overwrite);
        QStringList asked;
        // The check records the key of each edit it is asked about. Returning success lets the
        // write go ahead; returning failure keeps the text already in the file.
        m_store->addWriteCheck([&](const QList<JobStore::Edit>& edits) {
            for (const JobStore::Edit& edit : edits)
                asked << m_store->row(edit.row).key;
            return overwrite ? Result::success() : Result::failure(QStringLiteral("kept theirs"));
        });
        // Another program changes Key1 after the job was loaded, so the store's believed value for
        // it no longer matches the file.
        QVERIFY(WriteProfileValue(m_job.TranslationFile, QStringLiteral("Keys"), QStringLiteral("Key1"),
                                  QStringLiteral("Loro")));
        QVERIFY(m_store->commitTranslation(rowOf(1), QStringLiteral("Mio")));
        QVERIFY(m_store->commitTranslation(rowOf(2), QStringLiteral("Due")));
        QVERIFY(m_store->finishWrites());

        QVERIFY(asked.contains(QStringLiteral("Key1")));
        QCOMPARE(inFile(1), overwrite ? QStringLiteral("Mio") : QStringLiteral("Loro"));
        QCOMPARE(m_store->row(rowOf(1)).state, overwrite ? RowState::Edited : RowState::NotSaved);
        // Either way the row shows the typed text: as its saved translation, or as the unsaved
        // text of a NotSaved row.
        QCOMPARE(m_store->row(rowOf(1)).shownTranslation(), QStringLiteral("Mio"));
        // The key nobody else touched is written either way, or kept with the other as typed.
        QCOMPARE(inFile(2) == QStringLiteral("Due"), m_store->row(rowOf(2)).state == RowState::Edited);
        QVERIFY(!m_store->isSaving());
    }

    void aResetAndTheStoresEndWaitForTheQueue()
    {
        // The rows are read before any commit, so the reset below gives the store rows from before
        // the queued writes.
        JobReader::Outcome before = JobReader::read(m_job, false);
        for (int key = 1; key <= 10; ++key)
            QVERIFY(m_store->commitTranslation(rowOf(key), QStringLiteral("Nuovo %1").arg(key)));
        // reset waits for the ten queued commits: afterwards every one is in the file and nothing
        // is saving.
        m_store->reset(m_job, std::move(before.rows));
        QVERIFY(!m_store->isSaving());
        for (int key = 1; key <= 10; ++key)
            QCOMPARE(inFile(key), QStringLiteral("Nuovo %1").arg(key));
        // Reloading picks up the file the writes produced, so the commit below starts from current
        // rows.
        load();
        QVERIFY(m_store->commitTranslation(rowOf(5), QStringLiteral("Ultimo")));
        // Deleting the store with a commit still queued writes that commit before the store is
        // gone.
        delete m_store;
        m_store = nullptr;
        QCOMPARE(inFile(5), QStringLiteral("Ultimo"));
    }

    // An end by a signal: what has not landed is kept as not saved, never shown as saved.
    void anEndThatCannotWaitKeepsWhatDidNotLand()
    {
        for (int key = 1; key <= 10; ++key)
            QVERIFY(m_store->commitTranslation(rowOf(key), QStringLiteral("Fine %1").arg(key)));
        // abandonWrites ends the queue without waiting. Each row whose commit did not land becomes
        // NotSaved with the given error text, and the rest are Edited.
        m_store->abandonWrites(QStringLiteral("ended"), 0);
        QVERIFY(!m_store->isSaving());
        QList<int> notSaved;
        for (int key = 1; key <= 10; ++key) {
            const JobRow& row = m_store->row(rowOf(key));
            if (row.state == RowState::NotSaved) {
                QCOMPARE(row.unsavedText, QStringLiteral("Fine %1").arg(key));
                QCOMPARE(row.error, QStringLiteral("ended"));
                notSaved << key;
            } else {
                QCOMPARE(row.state, RowState::Edited);
            }
        }
        delete m_store; // the write already running may land
        m_store = nullptr;
        // The file is whole: each key holds its old text or its new one, and every row shown
        // as saved is in it.
        for (int key = 1; key <= 10; ++key) {
            const QString text = inFile(key);
            QVERIFY2(text == QStringLiteral("Testo %1").arg(key) || text == QStringLiteral("Fine %1").arg(key),
                     qPrintable(text));
            // A row not marked NotSaved must have its new text in the file, so no row is shown as
            // saved when its write is missing.
            if (!notSaved.contains(key))
                QCOMPARE(text, QStringLiteral("Fine %1").arg(key));
        }
    }
};

QTEST_GUILESS_MAIN(WriteQueueTest)
#include "tst_writequeue.moc"
