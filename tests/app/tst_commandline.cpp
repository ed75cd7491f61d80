/*
 * Checks how the command line becomes an action, a settings file and a job, and how a job given to
 * the main window reaches the settings file at exit. Each parse row runs in a fresh folder holding
 * two language files, a subfolder and a settings file with a byte above ASCII. Expected paths are
 * made absolute against that folder. The last two tests start a full frmTranslator on a JobFixture
 * and read the stored Original, Trans and Alt values after the window closes.
 */
#include "JobFixture.h"
#include "MessageRecorder.h"

#include "app/BuildInfo.h"
#include "app/CommandLine.h"
#include "grid/Grid.h"
#include "ini/ProfileAccess.h"
#include "mainwindow/frmTranslator.h"

#include <QDir>
#include <QStandardPaths>
#include <QtTest>

using namespace quillby;
using quillby::test::JobFixture;

namespace {

// Splits on single spaces only and puts the program name first, as argv holds it, so a line break
// inside a word stays in that one path.
QStringList words(const QString& line)
{
    QStringList list{QStringLiteral("quillby")};
    // Skipped for an empty line, because splitting "" would give one empty argument.
    if (!line.isEmpty())
        list += line.split(QLatin1Char(' '));
    return list;
}

} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    // Test mode makes QStandardPaths give test locations instead of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void parses_data()
    {
        QTest::addColumn<QString>("arguments"); // run in a folder holding en.lng, it.lng and sub/
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("settings"); // relative to the folder
        QTest::addColumn<QStringList>("job");  // relative to the folder; "Select" stays
        QTest::addColumn<QString>("text");     // part of the printed text

        // Actions are kept as int in the data table and compared as int.
        const int run = int(CommandLine::Action::Run);
        const int fail = int(CommandLine::Action::Fail);
        const QStringList none;
        auto job = [](const char* a, const char* b, const char* c) {
            return QStringList{QString::fromLatin1(a), QString::fromLatin1(b), QString::fromLatin1(c)};
        };
        auto pair = [](const char* a, const char* b) {
            return QStringList{QString::fromLatin1(a), QString::fromLatin1(b)};
        };
        // No arguments: the window starts with no job, no settings file and no text.
        QTest::newRow("nothing") << "" << run << "" << none << "";
        QTest::newRow("version") << "--version" << int(CommandLine::Action::ShowVersion) << "" << none
                                 << "Quillby " QUILLBY_VERSION "\n";
        QTest::newRow("help") << "--help" << int(CommandLine::Action::ShowHelp) << "" << none << "--settings <file>";
        QTest::newRow("two files") << "en.lng it.lng" << run << "" << job("en.lng", "it.lng", "Select") << "";
        QTest::newRow("three files, the last two need not exist")
            << "en.lng new.lng sub/de.lng" << run << "" << job("en.lng", "new.lng", "sub/de.lng") << "";
        QTest::newRow("settings") << "--settings sub/portable.ini en.lng it.lng" << run << "sub/portable.ini"
                                  << job("en.lng", "it.lng", "Select") << "";
        // A lone file becomes a one-path job; it must exist, as the next row shows.
        QTest::newRow("one file, as a file manager opens it")
            << "it.lng" << run << "" << QStringList{QStringLiteral("it.lng")} << "";
        QTest::newRow("one file that does not exist")
            << "nuovo.lng" << fail << "" << none << "The file does not exist: nuovo.lng";
        // More than three paths fail, and the text gives the count.
        QTest::newRow("four files") << "en.lng it.lng it.lng it.lng" << fail << "" << none << "4 given";
        QTest::newRow("no original") << "missing.lng it.lng" << fail << "" << none
                                     << "The original file does not exist: missing.lng";
        // A folder given as the original counts as not existing.
        QTest::newRow("original is a folder") << "sub it.lng" << fail << "" << none << "does not exist: sub";
        QTest::newRow("unknown option") << "--bogus" << fail << "" << none << "Unknown option 'bogus'";
        QTest::newRow("settings without a file") << "--settings" << fail << "" << none << "Missing value";
        QTest::newRow("settings in a missing folder")
            << "--settings nowhere/q.ini" << fail << "" << none << "folder of the settings file does not exist";
        QTest::newRow("settings is a folder") << "--settings sub" << fail << "" << none << "is a folder";
        // Writing the settings at exit would change the job's file.
        QTest::newRow("settings is the original")
            << "--settings en.lng en.lng it.lng" << fail << "" << none << "is the job's original file";
        // sub/../it.lng reaches it.lng through sub and is still caught.
        QTest::newRow("settings is the translated file, spelt another way")
            << "--settings sub/../it.lng en.lng it.lng" << fail << "" << none << "is the job's translated file";
        // The settings file keeps the three paths for the next start, exactly or not at all.
        QTest::newRow("a line break in the translated path")
            << "en.lng it\nnuovo.lng" << fail << "" << none << "holds a line break";
        // The NUL is put into the third path with arg.
        QTest::newRow("a NUL in the reference path")
            << QStringLiteral("en.lng it.lng de%1.lng").arg(QChar(0)) << fail << "" << none << "NUL character";
        // The settings file here is sub/ansi.ini, and the translated name has a letter outside
        // ASCII that this row expects the file cannot keep.
        QTest::newRow("a letter the settings file's encoding lacks")
            << "--settings sub/ansi.ini en.lng \u0434.lng" << fail << "" << none << "cannot keep the path";
        // With --check, the job is just the pair, and an original that does not exist is left for
        // the check to report, unlike the window's rows above.
        const int check = int(CommandLine::Action::Check);
        QTest::newRow("check") << "--check en.lng it.lng" << check << "" << pair("en.lng", "it.lng") << "";
        QTest::newRow("check, original missing: told when it runs")
            << "--check missing.lng it.lng --format json" << check << "" << pair("missing.lng", "it.lng") << "";
        QTest::newRow("check with one file") << "--check en.lng" << fail << "" << none << "1 given";
        // --check takes exactly two paths; 1 or 3 given fail.
        QTest::newRow("check with a reference") << "--check en.lng it.lng it.lng" << fail << "" << none << "3 given";
        QTest::newRow("check in another format")
            << "--check en.lng it.lng --format xml" << fail << "" << none << "text or json, not xml";
        QTest::newRow("check with a check that does not exist")
            << "--check en.lng it.lng --fail-on spaces" << fail << "" << none << "no check named spaces";
        QTest::newRow("format without check")
            << "en.lng it.lng --format json" << fail << "" << none << "go with --check";
    }

    void parses()
    {
        QFETCH(QString, arguments);
        QFETCH(int, action);
        QFETCH(QString, settings);
        QFETCH(QStringList, job);
        QFETCH(QString, text);
        // A fresh folder for each row, both files holding one key.
        QTemporaryDir dir;
        QVERIFY(test::writeBytes(dir.filePath(QStringLiteral("en.lng")), "[A]\r\nk=v\r\n"));
        QVERIFY(test::writeBytes(dir.filePath(QStringLiteral("it.lng")), "[A]\r\nk=v\r\n"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        // Its stored value has a byte above ASCII; it serves as the settings file of the encoding
        // row.
        QVERIFY(test::writeBytes(dir.filePath(QStringLiteral("sub/ansi.ini")), "[frmTranslator]\r\nLangFile=Fran\xE7"
                                                                               "ais\r\n"));
        const QString before = QDir::currentPath();
        // Relative arguments resolve against the current folder, so the parse runs inside the test
        // folder; the old folder is restored before any compare can return early and leave the
        // process in a folder the temporary dir then deletes.
        QVERIFY(QDir::setCurrent(dir.path()));
        const CommandLine command = CommandLine::parse(words(arguments));
        QVERIFY(QDir::setCurrent(before));

        QCOMPARE(int(command.action), action);
        QVERIFY2(command.text.contains(text), qPrintable(command.text));
        // No row here sets unknownOption, not even --bogus; only the toolkit option of the next
        // test does.
        QVERIFY(!command.unknownOption);
        QCOMPARE(command.settingsFile, settings.isEmpty() ? QString() : QDir(dir.path()).filePath(settings));
        QStringList absolute;
        for (const QString& path : job)
            absolute += path == QStringLiteral("Select") ? path : QDir(dir.path()).filePath(path);
        QCOMPARE(command.job, absolute);
    }

    void toolkitOptionsWaitForTheApplication()
    {
        // -platform offscreen is a Qt toolkit option: parse gives Fail, but unlike --bogus above
        // it sets unknownOption.
        const CommandLine command = CommandLine::parse(words(QStringLiteral("-platform offscreen")));
        QCOMPARE(command.action, CommandLine::Action::Fail);
        QVERIFY(command.unknownOption);
    }

    // The job given on the command line is loaded as Select Job with OK would load it, and
    // its paths reach the settings file at exit.
    void opensTheJobGiven()
    {
        test::MessageRecorder messages;
        JobFixture job;
        job.writeSettings("Bookmark=3\r\n");
        const QString other = job.path(QStringLiteral("fr.lng"));
        // fr.lng holds a Title with a non-ASCII letter in UTF-8, which the grid must show decoded.
        QVERIFY(test::writeBytes(other, "[General]\r\nTitle=Fen\xC3\xAAtre principale\r\n"));

        frmTranslator window;
        QVERIFY(window.startUp(job.environment()));
        // The unchosen reference is stored at close as "Select".
        window.useJobFiles(job.original(), other, Job::unchosenPath());
        window.show();
        // Loading may finish after show returns, so QTRY_VERIFY waits for it.
        QTRY_VERIFY(window.JobLoaded());
        QCOMPARE(window.grid()->TextMatrix(2, 1), QStringLiteral("Fenêtre principale"));

        // An original that is no file leaves the loaded one, as the job dialog's OK does.
        window.useJobFiles(job.path(QStringLiteral("missing.lng")), job.translation(), job.reference());
        // The original stays the fixture's; the next line expects row 2, column 1 to read Finestra
        // principale instead of fr.lng's title.
        QCOMPARE(window.job().OriginalFile, job.original());
        QCOMPARE(window.grid()->TextMatrix(2, 1), QStringLiteral("Finestra principale"));
        // fr.lng is loaded again so that the job stored at close is this one.
        window.useJobFiles(job.original(), other, Job::unchosenPath());
        window.close();

        // Reads a key of the frmTranslator section from the fixture's settings file, empty if it
        // is absent.
        auto stored = [&](const char* key) {
            return ReadProfileValue(job.settings(), QStringLiteral("frmTranslator"), QString::fromLatin1(key), {});
        };
        // The stored values are those of the last job loaded.
        QCOMPARE(stored("Original"), job.original());
        QCOMPARE(stored("Trans"), other);
        QCOMPARE(stored("Alt"), QStringLiteral("Select"));
    }
    // A job whose paths the settings file cannot all keep leaves the stored job as it was, not
    // a new original with the old translated file.
    void theJobsPathsAreKeptTogetherOrNotAtAll()
    {
        test::MessageRecorder messages;
        JobFixture job;
        job.writeSettings();
        // A new original, so a job stored only in part would show as fr-en.lng beside the old
        // translated file.
        const QString original = job.path(QStringLiteral("fr-en.lng"));
        QVERIFY(test::writeBytes(original, JobFixture::OriginalBytes));

        frmTranslator window;
        QVERIFY(window.startUp(job.environment()));
        // The translated path holds a line break, which the settings file cannot keep; the job
        // still loads.
        window.useJobFiles(original, job.path(QStringLiteral("it\nnuovo.lng")), Job::unchosenPath());
        window.show();
        QTRY_VERIFY(window.JobLoaded());
        window.close();

        auto stored = [&](const char* key) {
            return ReadProfileValue(job.settings(), QStringLiteral("frmTranslator"), QString::fromLatin1(key), {});
        };
        // All three stored values stay the fixture's.
        QCOMPARE(stored("Original"), job.original());
        QCOMPARE(stored("Trans"), job.translation());
        QCOMPARE(stored("Alt"), job.reference());
    }
};

// QTEST_MAIN gives a QApplication, which the frmTranslator windows need.
QTEST_MAIN(CommandLineTest)
#include "tst_commandline.moc"
