/*
 * Runs ExtractDifferentKeys on a job read from fixture files in a temporary folder, with HOME
 * pointed at a fresh home folder there, so the output lands at home/Temp.txt. A RecordingHost
 * answers the command's questions and records its boxes, replace questions, save choosers and busy
 * pointer turns. The tests compare the bytes written with expected fixtures. initTestCase writes
 * the original file and points the settings at a file in the folder. init empties home and removes
 * that settings file before each test, and cleanupTestCase puts HOME and the settings back. Write
 * failures are set up by FailingFolder, and links by QFile::link.
 */
#include "CommandFixture.h"
#include "FailingFolder.h"
#include "RecordingHost.h"
#include "TestFiles.h"

#include "commands/ExtractDifferentKeys.h"
#include "ini/ProfileAccess.h"
#include "job/JobReader.h"
#include "job/JobStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;
using test::RecordingHost;
using test::WriteFailure;

namespace {

// Bytes that must be gone after a run that writes, and untouched after one that does not.
const QByteArray OldOutput = "[Old]\r\nkept=never\r\n";

} // namespace

class ExtractDifferentKeysTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QByteArray m_home;
    // Reused by every test; load and the tests that build their own job reset it with the rows
    // read.
    JobStore m_store;

    QString original() const { return m_dir.filePath(QStringLiteral("en.lng")); }
    QString translation() const { return m_dir.filePath(QStringLiteral("it.lng")); }
    QString home() const { return m_dir.filePath(QStringLiteral("home")); }
    QString output() const { return QDir(home()).filePath(QStringLiteral("Temp.txt")); }
    QString settings() const { return m_dir.filePath(QStringLiteral("quillby.ini")); }

    static QStringList listing(const QString& folder)
    {
        // Hidden and system entries are listed too, so a leftover temporary or backup file would
        // show. QDir sorts the names ignoring case.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // Loads the fixture job with the translated file given, or none.
    bool load(const QString& job)
    {
        // The last test's translated file is removed first, so an empty job name leaves the job
        // with no translated file at all.
        QFile::remove(translation());
        if (!job.isEmpty() && !test::writeBytes(translation(), test::commandFixture(job)))
            return false;
        Job paths;
        paths.OriginalFile = original();
        paths.TranslationFile = translation();
        JobReader::Outcome outcome = JobReader::read(paths, false);
        m_store.reset(paths, std::move(outcome.rows));
        // The tests treat a missing original as a failed load.
        return outcome.originalFound;
    }

private slots:
    void initTestCase()
    {
        // Kept so that cleanupTestCase can give HOME back its value.
        m_home = qgetenv("HOME");
        QVERIFY(test::writeBytes(original(), test::commandFixture(QStringLiteral("job-original.lng"))));
        SetSettingsFile(settings());
    }

    void init()
    {
        // removeRecursively also succeeds when home does not exist yet, as before the first test.
        QVERIFY(QDir(home()).removeRecursively());
        QVERIFY(QDir().mkpath(home()));
        qputenv("HOME", QFile::encodeName(home()));
        // Each test starts without a settings file left by an earlier one.
        QFile::remove(settings());
    }

    void cleanupTestCase()
    {
        qputenv("HOME", m_home);
        SetSettingsFile(QString());
    }

    void writesTheDifferentKeysInTheTranslationsStyle_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("expected");

        // Each row pairs a translated file with the output expected from it, in the same encoding
        // and line ends.
        QTest::newRow("windows-1252, crlf") << "job-windows-1252.lng"
                                            << "extract-windows-1252.expected.lng";
        QTest::newRow("utf-16 le") << "job-utf16le.lng"
                                   << "extract-utf16le.expected.lng";
        QTest::newRow("utf-8 with bom, lf") << "job-utf8-bom-lf.lng"
                                            << "extract-utf8-bom-lf.expected.lng";
    }

    void writesTheDifferentKeysInTheTranslationsStyle()
    {
        QFETCH(QString, job);
        QFETCH(QString, expected);
        QVERIFY(load(job));
        // Temp.txt holds OldOutput before the first run. No replace answers are given, so the host
        // answers Replace to any such question.
        QVERIFY(test::writeBytes(output(), OldOutput));

        // Twice: each run replaces the output whole, nothing is merged into it.
        for (int run = 0; run < 2; ++run) {
            RecordingHost host;
            ExtractDifferentKeys::run(m_store, host);
            QUILLBY_COMPARE_BYTES(test::readBytes(output()), test::commandFixture(expected));
            QCOMPARE(host.boxes.size(), 2);
            const RecordingHost::Box& question = host.boxes[0];
            QCOMPARE(question.text, QStringLiteral("Extract only different keys from translation?"));
            QCOMPARE(question.caption, QStringLiteral("Extract Different Only"));
            QCOMPARE(question.icon, CommandHost::Icon::Exclamation);
            // The question has No as its default.
            QVERIFY(question.question && !question.yesIsDefault);
            const RecordingHost::Box& report = host.boxes[1];
            QCOMPARE(report.text,
                     QStringLiteral("3 different keys extracted in the file ") + QDir::toNativeSeparators(output()));
            // The report has no caption, and the busy pointer is already off when it shows; the
            // pointer went on exactly once in the run.
            QCOMPARE(report.caption, QString());
            QCOMPARE(report.icon, CommandHost::Icon::Information);
            QVERIFY(!report.busy);
            QCOMPARE(host.busyTurns, 1);
        }
        // Only Temp.txt is left in home after both runs, so nothing temporary stays behind.
        QCOMPARE(QDir(home()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Temp.txt")});
    }

    void onlyTextsThatDifferExactly()
    {
        // Letter case counts; a section with nothing different, or with no keys, is left out.
        Job paths;
        paths.OriginalFile = m_dir.filePath(QStringLiteral("case-en.lng"));
        paths.TranslationFile = m_dir.filePath(QStringLiteral("case-it.lng"));
        QVERIFY(
            test::writeBytes(paths.OriginalFile, "[A]\r\nk=Main\r\nsame=Same\r\n[Untouched]\r\nx=Same\r\n[Empty]\r\n"));
        QVERIFY(test::writeBytes(paths.TranslationFile, "[A]\r\nk=main\r\nsame=Same\r\n[Untouched]\r\nx=Same\r\n"));
        m_store.reset(paths, JobReader::read(paths, false).rows);
        // count starts at -1, so the check shows that extract set it.
        int count = -1;
        QVERIFY(ExtractDifferentKeys::extract(m_store, output(), &count));
        // Only k differs, Main against main, and the output holds the translated text.
        QCOMPARE(count, 1);
        QUILLBY_COMPARE_BYTES(test::readBytes(output()), QByteArray("[A]\r\nk=main\r\n"));
    }

    void nothingDifferentLeavesNoOutput()
    {
        // No translated file is loaded, so no text differs. The old Temp.txt is removed, and the
        // report still gives a count of 0.
        QVERIFY(load(QString()));
        QVERIFY(test::writeBytes(output(), OldOutput));
        RecordingHost host;
        ExtractDifferentKeys::run(m_store, host);
        QVERIFY(!QFileInfo::exists(output()));
        QCOMPARE(host.boxes.size(), 2);
        QCOMPARE(host.boxes[1].text,
                 QStringLiteral("0 different keys extracted in the file ") + QDir::toNativeSeparators(output()));
    }

    void answeringNoLeavesTheOldOutput()
    {
        QVERIFY(load(QStringLiteral("job-windows-1252.lng")));
        QVERIFY(test::writeBytes(output(), OldOutput));
        RecordingHost host;
        // With No, nothing is written and the busy pointer never turns on.
        host.answerYes = false;
        ExtractDifferentKeys::run(m_store, host);
        QUILLBY_COMPARE_BYTES(test::readBytes(output()), OldOutput);
        QCOMPARE(host.boxes.size(), 1);
        QCOMPARE(host.busyTurns, 0);
    }

    void neverWritesOverAJobFile()
    {
        // The translated file itself is named Temp.txt and lies in the home folder.
        Job paths;
        paths.OriginalFile = original();
        // The job's translated file is the output path itself, so writing the keys would overwrite
        // the job.
        paths.TranslationFile = output();
        const QByteArray bytes = test::commandFixture(QStringLiteral("job-windows-1252.lng"));
        QVERIFY(test::writeBytes(output(), bytes));
        m_store.reset(paths, JobReader::read(paths, false).rows);
        RecordingHost host;
        ExtractDifferentKeys::run(m_store, host);
        QUILLBY_COMPARE_BYTES(test::readBytes(output()), bytes);
        QCOMPARE(host.boxes.size(), 2);
        // The run is refused with a Critical report, and the file keeps its bytes.
        QCOMPARE(host.boxes[1].icon, CommandHost::Icon::Critical);
        QVERIFY2(host.boxes[1].text.contains(QStringLiteral("job's own files")), qPrintable(host.boxes[1].text));
    }

    void failedExtractLeavesTheOldOutputAndSaysWhy_data()
    {
        QTest::addColumn<WriteFailure>("failure");
        QTest::addColumn<bool>("anyDifferent");
        QTest::addColumn<QString>("reason");

        // Each reason is a piece of the expected report text. The rows with nothing different
        // check the path where no keys are to be written.
        QTest::newRow("read-only output") << WriteFailure::ReadOnlyFile << true << QStringLiteral("read-only");
        QTest::newRow("read-only output, nothing different")
            << WriteFailure::ReadOnlyFile << false << QStringLiteral("read-only");
        QTest::newRow("read-only home") << WriteFailure::ReadOnlyFolder << true << QStringLiteral("Permission denied");
        QTest::newRow("read-only home, nothing different")
            << WriteFailure::ReadOnlyFolder << false << QStringLiteral("Permission denied");
        QTest::newRow("vanished home") << WriteFailure::VanishedFolder << true << QStringLiteral("No such file");
        QTest::newRow("full disk") << WriteFailure::FullDisk << true << QStringLiteral("No space left");
        QTest::newRow("a folder named Temp.txt") << WriteFailure::PathIsFolder << true << QStringLiteral("folder");
        QTest::newRow("a folder named Temp.txt, nothing different")
            << WriteFailure::PathIsFolder << false << QStringLiteral("folder");
    }

    void failedExtractLeavesTheOldOutputAndSaysWhy()
    {
        QFETCH(WriteFailure, failure);
        QFETCH(bool, anyDifferent);
        QFETCH(QString, reason);
        QVERIFY(load(anyDifferent ? QStringLiteral("job-windows-1252.lng") : QString()));
        test::FailingFolder folder(failure);
        // HOME moves into the failing folder, so Temp.txt is looked for there.
        qputenv("HOME", QFile::encodeName(folder.folder()));
        const QString path = folder.filePath(QStringLiteral("Temp.txt"));
        // arrange puts OldOutput at Temp.txt and sets up the failure. When it cannot, it returns
        // why, and the row is skipped.
        if (const QString skip = folder.arrange(QStringLiteral("Temp.txt"), OldOutput); !skip.isEmpty())
            QSKIP(qPrintable(skip));
        const QStringList entries = folder.entries();

        RecordingHost host;
        ExtractDifferentKeys::run(m_store, host);

        // Where Temp.txt is still a file, its bytes are unchanged. The folder's entries being the
        // same shows that nothing new was made beside it.
        if (QFileInfo(path).isFile())
            QUILLBY_COMPARE_BYTES(test::readBytes(path), OldOutput);
        QCOMPARE(folder.entries(), entries);
        // Wants exactly the question and a Critical report naming the path and the reason, with no
        // words of success, and the pointer back to normal.
        const QString problem = host.whyNotAFailureReport(QStringLiteral("Extract Different Only"), path, reason,
                                                          QStringLiteral("extracted in the file"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    // A Temp.txt that the last run did not write may be the user's own: it is replaced only
    // when the user says so, or the keys go to a file the user chooses in its folder.
    void aFileTheLastRunDidNotWriteIsReplacedOnlyWhenTheUserSaysSo_data()
    {
        // The answer travels as an int and is turned back into CommandHost::Replace in the test.
        QTest::addColumn<int>("answer");  // CommandHost::Replace
        QTest::addColumn<bool>("chosen"); // the save chooser gives a file
        QTest::newRow("replace") << int(CommandHost::Replace::Replace) << false;
        QTest::newRow("save elsewhere") << int(CommandHost::Replace::SaveElsewhere) << true;
        QTest::newRow("save elsewhere, chooser cancelled") << int(CommandHost::Replace::SaveElsewhere) << false;
        QTest::newRow("cancel") << int(CommandHost::Replace::Cancel) << false;
    }

    void aFileTheLastRunDidNotWriteIsReplacedOnlyWhenTheUserSaysSo()
    {
        QFETCH(int, answer);
        QFETCH(bool, chosen);
        const auto replace = CommandHost::Replace(answer);
        QVERIFY(load(QStringLiteral("job-windows-1252.lng")));
        const QByteArray mine = "my own notes\r\n";
        // mine is not what any run wrote, so the run has to ask whether to replace it.
        QVERIFY(test::writeBytes(output(), mine));
        const QString elsewhere = QDir(home()).filePath(QStringLiteral("keys.lng"));
        const QByteArray expected = test::commandFixture(QStringLiteral("extract-windows-1252.expected.lng"));

        RecordingHost host;
        host.replaceAnswers = {replace};
        if (chosen)
            host.savePaths = {elsewhere};
        ExtractDifferentKeys::run(m_store, host);
        QCOMPARE(host.replaceQuestions.size(), 1);
        const QString question = host.replaceQuestions[0].text;
        QVERIFY2(question.contains(QDir::toNativeSeparators(output())), qPrintable(question));
        // The chooser opens only for Save Elsewhere, and it opens in home, the folder of Temp.txt.
        QCOMPARE(host.saveFolders,
                 replace == CommandHost::Replace::SaveElsewhere ? QStringList{home()} : QStringList());

        const bool replaced = replace == CommandHost::Replace::Replace;
        QUILLBY_COMPARE_BYTES(test::readBytes(output()), replaced ? expected : mine);
        QStringList files{QStringLiteral("Temp.txt")};
        if (chosen) {
            QUILLBY_COMPARE_BYTES(test::readBytes(elsewhere), expected);
            QVERIFY(host.boxes.last().text.endsWith(QDir::toNativeSeparators(elsewhere)));
            // keys.lng lists before Temp.txt because the listing sorts by name ignoring case.
            files.prepend(QStringLiteral("keys.lng"));
        }
        QCOMPARE(listing(home()), files);
        // The report box follows the question only when a file was written; otherwise the question
        // is the only box.
        QCOMPARE(host.boxes.size(), replaced || chosen ? 2 : 1);

        // The next run asks again unless Temp.txt is now what it wrote.
        RecordingHost next;
        next.replaceAnswers = {CommandHost::Replace::Cancel};
        ExtractDifferentKeys::run(m_store, next);
        // Only after Replace is Temp.txt what the last run wrote. Otherwise the next run asks
        // again, and its Cancel keeps the file.
        QCOMPARE(next.replaceQuestions.size(), replaced ? 0 : 1);
    }

    void anOutputChangedSinceTheLastRunIsAskedAbout()
    {
        QVERIFY(load(QStringLiteral("job-windows-1252.lng")));
        RecordingHost first;
        ExtractDifferentKeys::run(m_store, first);
        QVERIFY(first.replaceQuestions.isEmpty()); // there was no Temp.txt
        QByteArray changed = test::readBytes(output());
        // The appended note makes Temp.txt differ from what the first run wrote.
        changed += "; a note\r\n";
        QVERIFY(test::writeBytes(output(), changed));

        RecordingHost second;
        second.replaceAnswers = {CommandHost::Replace::Cancel};
        ExtractDifferentKeys::run(m_store, second);
        QCOMPARE(second.replaceQuestions.size(), 1);
        // Cancel leaves the changed bytes as they were.
        QUILLBY_COMPARE_BYTES(test::readBytes(output()), changed);
    }

    // A link at Temp.txt is refused, never followed: the file it points to is neither written
    // nor made.
    void anOutputThatIsALinkIsNeverFollowed_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<bool>("anyDifferent");
        QTest::newRow("link to a file") << true << true;
        QTest::newRow("link to a file, nothing different") << true << false;
        // In this row notes.txt was removed beforehand, and the run must not make it.
        QTest::newRow("dangling link") << false << true;
    }

    void anOutputThatIsALinkIsNeverFollowed()
    {
        QFETCH(bool, targetExists);
        QFETCH(bool, anyDifferent);
        QVERIFY(load(anyDifferent ? QStringLiteral("job-windows-1252.lng") : QString()));
        const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        const QString target = QDir(elsewhere).filePath(QStringLiteral("notes.txt"));
        QFile::remove(target);
        const QByteArray notes = "my notes\r\n";
        if (targetExists)
            QVERIFY(test::writeBytes(target, notes));
        // The link is relative, so from home it resolves to elsewhere/notes.txt in the temporary
        // folder.
        QVERIFY(QFile::link(QStringLiteral("../elsewhere/notes.txt"), output()));
        const QStringList homeBefore = listing(home());
        const QStringList elsewhereBefore = listing(elsewhere);

        RecordingHost host;
        ExtractDifferentKeys::run(m_store, host);

        // The link itself is still there, not replaced by a file.
        QVERIFY(QFileInfo(output()).isSymLink());
        QCOMPARE(QFileInfo::exists(target), targetExists);
        if (targetExists)
            QUILLBY_COMPARE_BYTES(test::readBytes(target), notes);
        QCOMPARE(listing(home()), homeBefore);
        QCOMPARE(listing(elsewhere), elsewhereBefore);
        // The report must name the output path and speak of a symbolic link.
        const QString problem =
            host.whyNotAFailureReport(QStringLiteral("Extract Different Only"), output(),
                                      QStringLiteral("symbolic link"), QStringLiteral("extracted in the file"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

// Runs the tests without a GUI application; the moc include is needed for the Q_OBJECT class
// declared in this .cpp.
QTEST_GUILESS_MAIN(ExtractDifferentKeysTest)
#include "tst_extractdifferentkeys.moc"
