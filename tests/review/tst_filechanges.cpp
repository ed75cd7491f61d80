/*
 * Tests spotting changes made to the job's files by other programs, and the checks that stop a
 * write over them. FileChangeDetector watches the files given by watch(job) and emits changed with
 * the File that moved. acceptCurrent takes the present state of a file as our own, so the
 * watcher's later notice of it is not reported. checkNow looks at a file at once, before the
 * watcher says anything. ChangedKeys::find compares pending edits with what the translated file
 * now holds. JobStore::addWriteCheck runs a callback before each write, and the callback can
 * refuse the write.
 */
#include "TestFiles.h"

#include "ini/AtomicFile.h"
#include "job/JobReader.h"
#include "job/JobStore.h"
#include "review/ChangedKeys.h"
#include "review/FileChangeDetector.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

const QByteArray Original = "[General]\r\nTitle=Main window\r\nOpen=Open\r\nSave=Save\r\n";
// Save is missing here, so row 4 has no key in the translated file. The cases for a key added or
// taken away rely on that.
const QByteArray Translation = "[General]\r\nTitle=Finestra\r\nOpen=Apri\r\n";

} // namespace

class FileChangesTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Job m_job;

    // QSignalSpy keeps one argument list per emission. This gathers the File argument of each one,
    // in the order they came.
    QList<FileChangeDetector::File> files(const QSignalSpy& spy)
    {
        QList<FileChangeDetector::File> result;
        for (const QList<QVariant>& call : spy)
            result << call.at(0).value<FileChangeDetector::File>();
        return result;
    }

private slots:
    void init()
    {
        m_job.OriginalFile = m_dir.filePath(s("en.lng"));
        m_job.TranslationFile = m_dir.filePath(s("it.lng"));
        // The job has no chosen reference file, so only the original and translated files are
        // watched.
        m_job.ReferenceFile = Job::unchosenPath();
        QVERIFY(test::writeBytes(m_job.OriginalFile, Original));
        QVERIFY(test::writeBytes(m_job.TranslationFile, Translation));
    }

    void anotherProgramsChangeIsSeenOursIsNot()
    {
        FileChangeDetector detector;
        detector.watch(m_job);
        QSignalSpy changed(&detector, &FileChangeDetector::changed);

        // Our own write, taken as ours at once; the watcher's news of it comes later.
        QVERIFY(AtomicFile::write(m_job.TranslationFile, Translation + "Save=Salva\r\n"));
        // Accepting right after our own write keeps the watcher's later notice of that write from
        // being reported. QTRY_COMPARE runs the event loop, so that notice has its chance to
        // arrive, and still only Original is seen.
        detector.acceptCurrent(FileChangeDetector::Translation);
        // Another program rewrites the original in place; its news comes after ours.
        QVERIFY(test::writeBytes(m_job.OriginalFile, Original + "Quit=Quit\r\n"));
        QTRY_COMPARE(files(changed), QList{FileChangeDetector::Original});
        QVERIFY(detector.changedSinceWatch(FileChangeDetector::Original));
        QVERIFY(!detector.changedSinceWatch(FileChangeDetector::Translation));

        // Another program replaces the translated file by a rename, twice: both are seen,
        // although the first rename moved the watched file away.
        QVERIFY(AtomicFile::write(m_job.TranslationFile, Translation + "X=1\r\n"));
        // QTRY_COMPARE keeps processing events until the count is reached or it times out.
        QTRY_COMPARE(changed.size(), 2);
        QVERIFY(AtomicFile::write(m_job.TranslationFile, Translation + "X=12\r\n"));
        QTRY_COMPARE(changed.size(), 3);
        QCOMPARE(files(changed).last(), FileChangeDetector::Translation);

        // Watching again starts a new baseline, so nothing counts as changed since the watch.
        detector.watch(m_job); // a reload forgets
        QVERIFY(!detector.changedSinceWatch(FileChangeDetector::Translation));
    }

    void aCheckBeforeWritingCatchesWhatTheWatcherHasNotToldYet_data()
    {
        QTest::addColumn<bool>("sameSize");
        QTest::newRow("other size") << false;
        QTest::newRow("same size, later time") << true;
    }

    // Runs twice. In one run the file changes size. In the other, Apri becomes Open, which keeps
    // the length, so only the modification time tells. The time is set five seconds ahead so that
    // it differs from the one seen at watch.
    void aCheckBeforeWritingCatchesWhatTheWatcherHasNotToldYet()
    {
        QFETCH(bool, sameSize);
        FileChangeDetector detector;
        detector.watch(m_job);
        QSignalSpy changed(&detector, &FileChangeDetector::changed);
        QVERIFY(!detector.checkNow(FileChangeDetector::Translation));

        QByteArray other = Translation;
        if (sameSize)
            other.replace("Apri", "Open");
        else
            other += "Save=Salva\r\n";
        QVERIFY(test::writeBytes(m_job.TranslationFile, other));
        QFile file(m_job.TranslationFile);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        file.close();

        QVERIFY(detector.checkNow(FileChangeDetector::Translation));
        // A change is reported once. The second check finds nothing new, and changed was emitted
        // only once.
        QVERIFY(!detector.checkNow(FileChangeDetector::Translation)); // told once
        QCOMPARE(changed.size(), 1);
        QVERIFY(detector.changedSinceWatch(FileChangeDetector::Translation));
    }

    void aTranslatedFileCreatedLaterIsWatchedOnceWritten()
    {
        // The translated file does not exist when watched. After our write creates it and is
        // accepted, a foreign write to it is still reported, so the new file is watched too.
        QVERIFY(QFile::remove(m_job.TranslationFile));
        FileChangeDetector detector;
        detector.watch(m_job);
        QSignalSpy changed(&detector, &FileChangeDetector::changed);
        QVERIFY(AtomicFile::write(m_job.TranslationFile, Translation));
        detector.acceptCurrent(FileChangeDetector::Translation);
        QVERIFY(test::writeBytes(m_job.TranslationFile, Translation + "Save=Salva\r\n"));
        QTRY_COMPARE(files(changed), QList{FileChangeDetector::Translation});
    }

    // Each case edits one row to text while the file now holds fileNow. inFile is the file's text
    // for that key when it conflicts. A key taken away reads as the original's text, Open. A key
    // changed to the very text we write is no conflict.
    void changedKeysAreThoseTheFileNowHoldsOtherwise_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("fileNow");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("inFile"); // empty: no conflict

        const QByteArray changedTitle = "[General]\r\nTitle=Finestra principale\r\nOpen=Apri\r\n";
        QTest::newRow("key changed by the other") << 2 << changedTitle << "Titolo"
                                                  << "Finestra principale";
        QTest::newRow("changed to what we write") << 2 << changedTitle << "Finestra principale"
                                                  << "";
        QTest::newRow("another key changed") << 3 << changedTitle << "Apri file"
                                             << "";
        QTest::newRow("missing key added by the other")
            << 4 << QByteArray(Translation + "Save=Salva\r\n") << "Salva file"
            << "Salva";
        QTest::newRow("key taken away by the other")
            << 3 << QByteArray("[General]\r\nTitle=Finestra\r\n") << "Apri file"
            << "Open";
        QTest::newRow("unchanged file") << 2 << Translation << "Titolo"
                                        << "";
    }

    void changedKeysAreThoseTheFileNowHoldsOtherwise()
    {
        QFETCH(int, row);
        QFETCH(QByteArray, fileNow);
        QFETCH(QString, text);
        QFETCH(QString, inFile);
        JobStore store;
        store.reset(m_job, JobReader::read(m_job, false).rows);
        QVERIFY(test::writeBytes(m_job.TranslationFile, fileNow));
        // A single pending edit, row to text, checked against the file as it is now, with the
        // store still holding the rows read before the file changed.
        const QList<ChangedKeys::Conflict> conflicts = ChangedKeys::find(store, {{row, text}});
        QCOMPARE(conflicts.size(), inFile.isEmpty() ? 0 : 1);
        if (!inFile.isEmpty()) {
            QCOMPARE(conflicts.first().row, row);
            QCOMPARE(conflicts.first().inFile, inFile);
        }
    }

    // The check refuses every write. A refused single edit fails with the check's own message, and
    // row 2 is marked NotSaved with its text kept. The batch's two edits reach the check in one
    // call, so there are two calls in all. Row 3 keeps Apri and the file is left untouched.
    void aRefusedWriteCheckLeavesTheFileAndKeepsTheText()
    {
        JobStore store;
        store.reset(m_job, JobReader::read(m_job, false).rows);
        QList<QList<JobStore::Edit>> asked;
        store.addWriteCheck([&](const QList<JobStore::Edit>& edits) {
            asked << edits;
            return Result::failure(s("Kept the other program's text."));
        });
        const Result one = store.setTranslation(2, s("Titolo"));
        QCOMPARE(one.error(), s("Kept the other program's text."));
        QCOMPARE(store.row(2).state, RowState::NotSaved);
        QCOMPARE(store.row(2).unsavedText, s("Titolo"));
        QVERIFY(!store.setTranslations({{2, s("A")}, {3, s("B")}}, RowState::Replaced).ok());
        QCOMPARE(store.row(3).translation, s("Apri"));
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].size(), 2);
        QCOMPARE(test::readBytes(m_job.TranslationFile), Translation);
    }
};

QTEST_GUILESS_MAIN(FileChangesTest)
#include "tst_filechanges.moc"
