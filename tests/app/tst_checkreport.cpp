/*
 * Runs the command-line check on en.lng and it.lng in one temporary folder, then compares what it
 * prints, its exit status and the folder before and after. The check helper sends real arguments
 * through CommandLine::parse before CheckReport::run, so each case covers the parser as well. Rows
 * expect status 0 when no finding counts, 1 when one does, and 2 with nothing on standard output
 * when a file cannot be read. The last test starts the built program with no display set.
 */
#include "TestFiles.h"

#include "app/CheckReport.h"
#include "app/CommandLine.h"
#include "job/RecentJobs.h"
#include "spelling/SpellChecker.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;

namespace {

const QByteArray Original = "; header\r\n"
                            "[General]\r\n"
                            "Title=Open %1 files\r\n"
                            "OK=OK\r\n"
                            "Cancel=&Cancel\r\n"
                            "[Menu]\r\n"
                            "Save=Save\r\n";

} // namespace

// The window's checks from the command line: what they print, and the exit status a pipeline
// sees.
class CheckReportTest : public QObject
{
    Q_OBJECT

private:
    // One folder for every test of the class, so it.lng and other files a test leaves are still
    // there for the next; init only rewrites en.lng.
    QTemporaryDir m_dir;

    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Options go after the two paths. If the parse does not give Check, the whole run stops with
    // the parser's text, because a report from run would then mean nothing.
    CheckReport::Output check(const QStringList& options)
    {
        QStringList arguments{QStringLiteral("quillby"), QStringLiteral("--check"), path("en.lng"), path("it.lng")};
        const CommandLine command = CommandLine::parse(arguments + options);
        if (command.action != CommandLine::Action::Check)
            qFatal("not a check: %s", qPrintable(command.text));
        return CheckReport::run(command);
    }

private slots:
    // Written afresh before each test and each data row, so a row that breaks the original does
    // not leak into the next.
    void init() { QVERIFY(test::writeBytes(path("en.lng"), Original)); }

    // Rows without --fail-on expect status 1 as soon as any finding is printed, as in the
    // repeated-names row, where two extra keys alone give 1.
    void printsEachFindingWhereItIs_data()
    {
        QTest::addColumn<QByteArray>("translation");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("expected"); // %T the translated file, %O the original
        QTest::addColumn<int>("status");

        // Every key is translated and keeps its placeholder and accelerator: 4 of 4 done, 100%,
        // only the summary is printed, and the status is 0.
        QTest::newRow("clean") << QByteArray("[General]\r\nTitle=Apri %1 file\r\nOK=Va bene\r\nCancel=&Annulla\r\n"
                                             "[Menu]\r\nSave=Salva\r\n")
                               << QStringList()
                               << "%T: 4 keys, 4 done (100%), 0 untranslated, 0 marked identical on purpose, 0 keys "
                                  "the original does not have; 0 findings\n"
                               << 0;
        // The untranslated key that the file lacks is found in the original; the file's own
        // line of a key counts, whatever the order.
        QTest::newRow("findings")
            << QByteArray("[Menu]\r\nSave=Salva\r\nPrint=Stampa\r\n[General]\r\nOK=OK\r\nTitle=Apri file\r\n"
                          "Cancel=Annulla\r\n")
            << QStringList()
            << "%T:6: warning: [placeholders] General\\Title: Placeholders differ: missing %1.\n"
               "%T:5: warning: [untranslated] General\\OK: not translated yet\n"
               "%T:7: warning: [accelerator] General\\Cancel: The accelerator (&) of the original is missing.\n"
               "%T:3: warning: [extra-key] Menu\\Print: the original has no such key; Purge removes it\n"
               "%T: 4 keys, 3 done (75%), 1 untranslated, 0 marked identical on purpose, 1 key the original does "
               "not have; 4 findings\n"
            << 1;
        // The first line of a name is the one read, in any case and spacing; a repeat of a name
        // the original has is no extra key.
        QTest::newRow("repeated names")
            << QByteArray("[general]\r\n title =Apri %1 file\r\nTITLE=Apri\r\nOK=Va bene\r\nCancel=&Annulla\r\n"
                          "[Menu]\r\nSave=Salva\r\nPrint=Stampa\r\nPrint=Stampa\r\n")
            << QStringList()
            << "%T:8: warning: [extra-key] Menu\\Print: the original has no such key; Purge removes it\n"
               "%T:9: warning: [extra-key] Menu\\Print: the original has no such key; Purge removes it\n"
               "%T: 4 keys, 4 done (100%), 0 untranslated, 0 marked identical on purpose, 2 keys the original does "
               "not have; 2 findings\n"
            << 1;
        QTest::newRow("no translated file yet, and only placeholders count")
            << QByteArray() << QStringList{QStringLiteral("--fail-on"), QStringLiteral("placeholders,accelerator")}
            << "%O:3: warning: [untranslated] General\\Title: not translated yet\n"
               "%O:4: warning: [untranslated] General\\OK: not translated yet\n"
               "%O:5: warning: [untranslated] General\\Cancel: not translated yet\n"
               "%O:7: warning: [untranslated] Menu\\Save: not translated yet\n"
               "%T: 4 keys, 0 done (0%), 4 untranslated, 0 marked identical on purpose, 0 keys the original does "
               "not have; 4 findings\n"
            << 0;
    }

    void printsEachFindingWhereItIs()
    {
        QFETCH(QByteArray, translation);
        QFETCH(QStringList, options);
        QFETCH(QString, expected);
        QFETCH(int, status);
        // The folder is shared, so it.lng from an earlier row or test is removed first; a row with
        // no bytes leaves it absent.
        QFile::remove(path("it.lng"));
        if (!translation.isEmpty())
            QVERIFY(test::writeBytes(path("it.lng"), translation));
        // What a killed write left: the checks, which write nothing, leave it too.
        QVERIFY(test::writeBytes(path(".it.lng.k3x"), "[General]"));
        // Dated two minutes back, as a leftover would be, so a check that cleared old leftovers
        // would show up in the listing compared after the run.
        QFile stale(path(".it.lng.k3x"));
        QVERIFY(stale.open(QIODevice::ReadWrite));
        QVERIFY(stale.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
        // Hidden is needed so that the dot-named leftover appears in the listing.
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);

        const CheckReport::Output output = check(options);
        // The report prints paths with native separators, so the expected text uses them too.
        expected.replace(QStringLiteral("%T"), QDir::toNativeSeparators(path("it.lng")));
        expected.replace(QStringLiteral("%O"), QDir::toNativeSeparators(path("en.lng")));
        QCOMPARE(QString::fromUtf8(output.out), expected);
        QCOMPARE(output.err, QByteArray());
        QCOMPARE(output.status, status);
        // It writes nothing: no file made, none changed.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), before);
        // For the row with no translated file, this expects readBytes to give empty bytes, the
        // same as the row's empty translation.
        QCOMPARE(test::readBytes(path("it.lng")), translation);
    }

    void spellingIsCheckedWhereADictionaryIsInstalled()
    {
        // Skipped rather than failed where no Italian dictionary is found, since the finding below
        // needs one.
        if (SpellChecker::findDictionary(SpellChecker::dictionaryFolders(), QStringLiteral("it")).isEmpty())
            QSKIP("no Italian dictionary installed (scripts/install-deps.sh test installs hunspell-it)");
        // "Cancel" is the original's own word; "Finestraa" is no Italian word.
        QVERIFY(test::writeBytes(path("it.lng"), "[General]\r\nTitle=Apri %1 Finestraa\r\nCancel=&Cancel\r\n"));
        const CheckReport::Output output = check({QStringLiteral("--fail-on"), QStringLiteral("spelling")});
        const QString out = QString::fromUtf8(output.out);
        // Exactly one spelling finding, for Finestraa: "Apri", the placeholder and the original's
        // word in Cancel draw none.
        QCOMPARE(out.count(QStringLiteral("[spelling]")), 1);
        QVERIFY2(out.contains(QDir::toNativeSeparators(path("it.lng")) +
                              QStringLiteral(":2: warning: [spelling] General\\Title: \"Finestraa\" is not in the ")),
                 qPrintable(out));
        QCOMPARE(output.status, 1);

        // A file whose name tells no language is not spell-checked.
        QVERIFY(test::writeBytes(path("target.lng"), "[General]\r\nTitle=Apri %1 Finestraa\r\n"));
        // Built without the check helper because the second path here is target.lng.
        const CheckReport::Output unknown = CheckReport::run(CommandLine::parse(
            {QStringLiteral("quillby"), QStringLiteral("--check"), path("en.lng"), path("target.lng")}));
        QVERIFY(!unknown.out.contains("[spelling]"));

        // Unless the window was told its language: the check takes the choice from the settings.
        RecentJobs recent;
        // unchosenPath stands for a job with no reference file.
        recent.add({path("en.lng"), path("target.lng"), Job::unchosenPath()});
        recent.setLanguage(path("target.lng"), QStringLiteral("it"));
        // The settings file is written into the test folder and passed with --settings, so the
        // check reads the chosen language from this file.
        QVERIFY(recent.write(path("settings.ini")).ok());
        const CheckReport::Output chosen = CheckReport::run(
            CommandLine::parse({QStringLiteral("quillby"), QStringLiteral("--check"), QStringLiteral("--settings"),
                                path("settings.ini"), path("en.lng"), path("target.lng")}));
        QCOMPARE(QString::fromUtf8(chosen.out).count(QStringLiteral("[spelling]")), 1);
    }

    void jsonCarriesTheSameFindings()
    {
        QVERIFY(test::writeBytes(path("it.lng"), "[General]\r\nTitle=Apri file\r\n"));
        const CheckReport::Output output = check({QStringLiteral("--format"), QStringLiteral("json"),
                                                  QStringLiteral("--fail-on"), QStringLiteral("untranslated")});
        QCOMPARE(output.status, 1);
        const QJsonObject root = QJsonDocument::fromJson(output.out).object();
        const QJsonArray findings = root.value(QStringLiteral("findings")).toArray();
        QCOMPARE(findings.size(), 4);
        // The placeholder finding comes first, as in the text format; key holds the name without
        // its section.
        const QJsonObject first = findings[0].toObject();
        QCOMPARE(first.value(QStringLiteral("check")).toString(), QStringLiteral("placeholders"));
        QCOMPARE(first.value(QStringLiteral("line")).toInt(), 2);
        QCOMPARE(first.value(QStringLiteral("key")).toString(), QStringLiteral("Title"));
        QCOMPARE(root.value(QStringLiteral("summary")).toObject().value(QStringLiteral("untranslated")).toInt(), 3);
    }

    void filesThatCannotBeReadGiveStatusTwo_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QString>("said");
        QTest::newRow("no original") << "en.lng"
                                     << "original file";
        QTest::newRow("translated file is a folder") << "it.lng"
                                                     << "not a file";
    }

    void filesThatCannotBeReadGiveStatusTwo()
    {
        QFETCH(QString, broken);
        QFETCH(QString, said);
        const QString target = m_dir.filePath(broken);
        QFile::remove(target);
        // A folder takes the place of the named file; for "no original" en.lng is gone, so the
        // original cannot be read.
        QVERIFY(QDir().mkpath(target));
        const CheckReport::Output output = check({});
        // Removed before any compare, because a failed compare returns at once and later tests
        // could not write en.lng or it.lng over a folder.
        QVERIFY(QDir(target).removeRecursively());
        QCOMPARE(output.status, 2);
        QVERIFY2(QString::fromUtf8(output.err).contains(said), output.err.constData());
        // With status 2, the error goes to standard error and nothing at all goes to standard
        // output.
        QCOMPARE(output.out, QByteArray());
    }

    void theProgramChecksWithoutADisplay()
    {
        QVERIFY(test::writeBytes(path("it.lng"), "[General]\r\nTitle=Apri %1 file\r\n"));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With these removed, no display and no platform choice reach the child process.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUILLBY_BINARY), {QStringLiteral("--check"), path("en.lng"), path("it.lng"),
                                                       QStringLiteral("--fail-on"), QStringLiteral("placeholders")});
        QVERIFY(program.waitForFinished(60000));
        // Status 0: only placeholders counts, and Title keeps %1. OK, Cancel and Save are still
        // untranslated, which gives the 3 findings in the summary.
        QCOMPARE(program.exitCode(), 0);
        const QByteArray out = program.readAllStandardOutput();
        QVERIFY2(out.endsWith("3 untranslated, 0 marked identical on purpose, 0 keys the original does not have; 3 "
                              "findings\n"),
                 out.constData());
    }
};

// Runs under a core application, with no GUI.
QTEST_GUILESS_MAIN(CheckReportTest)
#include "tst_checkreport.moc"
