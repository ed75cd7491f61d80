/*
 * Tests the command that rebuilds a translation file to follow its original, dropping comment
 * lines, blank lines, repeated keys and keys or sections the original lacks. Each test writes
 * files into a temporary folder and loads them through JobReader as the window does. It then calls
 * PurgeTranslationFile::run with a RecordingHost that answers the boxes, or calls
 * PurgeTranslationFile::purge directly. Results are checked as exact file bytes against fixtures,
 * as the recorded boxes, and as the table's rows. PurgeRemovals::count must describe removals in
 * the same sentences the question quotes, and seeded random jobs compare a purge with key-by-key
 * profile writes and with the progress panel's counts.
 */
#include "CommandFixture.h"
#include "FailingFolder.h"
#include "RecordingHost.h"
#include "TestFiles.h"

#include "commands/PurgeRemovals.h"
#include "commands/PurgeTranslationFile.h"
#include "ini/ProfileAccess.h"
#include "ini/TextCodec.h"
#include "job/JobReader.h"
#include "job/JobStore.h"
#include "review/JobProgress.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <random>

using namespace quillby;
using test::RecordingHost;
using test::WriteFailure;

namespace {

// Loads the job as the window does.
bool load(JobStore& store, const QString& original, const QString& translation)
{
    // Only whether the original was found is returned, and every caller requires it. A missing
    // translation file still loads, with rows built from the original, as the "no file yet" case
    // relies on.
    Job job;
    job.OriginalFile = original;
    job.TranslationFile = translation;
    JobReader::Outcome outcome = JobReader::read(job, false);
    store.reset(job, std::move(outcome.rows));
    return outcome.originalFound;
}

// Joins each row's shown text with its state number, so one comparison catches a change to either.
// The shown text includes text typed but not saved, which the translation field alone would miss.
QStringList shownTranslations(const JobStore& store)
{
    QStringList texts;
    for (const JobRow& row : store.rows())
        texts << row.shownTranslation() + QLatin1Char('|') + QString::number(int(row.state));
    return texts;
}

// A job of many sections and keys whose names repeat, in other cases and with spaces around
// them, and whose texts hold characters outside ASCII.
QList<JobRow> jobWithRepeats(quint32 seed)
{
    // A fixed seed gives the same job on every run with the same standard library, so a failing
    // seed can be run again.
    std::mt19937 random(seed);
    const QStringList sections = {QStringLiteral("General"), QStringLiteral("GENERAL"), QStringLiteral("Menu"),
                                  QStringLiteral(" Menu "),  QStringLiteral("Dialog"),  QStringLiteral("Émoji")};
    const QStringList keys = {QStringLiteral("Title"), QStringLiteral("title"),  QStringLiteral("Title "),
                              QStringLiteral("OK"),    QStringLiteral("Cancel"), QStringLiteral(" Caption"),
                              QStringLiteral("Žluť"),  QStringLiteral(";note"),  QString()};
    const QStringList texts = {
        QStringLiteral("Open"),       QStringLiteral("Apri"),         QStringLiteral("Öffnen"), QString(),
        QStringLiteral("  spaced  "), QStringLiteral("Ж \U0001F600"), QStringLiteral("a=b")};
    const auto pick = [&random](const QStringList& from) {
        // Both bounds of uniform_int_distribution are inclusive, so the index runs from 0 to
        // size-1.
        return from[int(std::uniform_int_distribution<qsizetype>(0, from.size() - 1)(random))];
    };
    QList<JobRow> rows;
    for (int s = 0; s < 20; ++s) {
        const QString section = pick(sections);
        // A section row keeps its bracketed header in the original column and its own name in the
        // section column.
        rows.append({RowKind::Section, section, QString(), QLatin1Char('[') + section + QLatin1Char(']'), QString(),
                     RowState::Section, QString(), QString()});
        // Each of the 20 sections gets 0 to 6 keys, both ends included, so empty sections occur. A
        // section name can also be picked twice, which repeats the section.
        const int count = std::uniform_int_distribution<int>(0, 6)(random);
        for (int k = 0; k < count; ++k) {
            const QString original = pick(texts);
            const QString translation = pick(texts);
            // Written by this run's edits, so that a purge writes them as the table holds them.
            rows.append(
                {RowKind::Key, section, pick(keys), original, translation, RowState::Edited, QString(), QString()});
        }
    }
    return rows;
}

} // namespace

class PurgeTranslationFileTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString original() const { return m_dir.filePath(QStringLiteral("en.lng")); }
    QString translation() const { return m_dir.filePath(QStringLiteral("it.lng")); }

private slots:
    // Runs before each test: the original is written fresh and any translation left by the last
    // test is deleted, so "no file yet" really starts without one.
    void init()
    {
        QVERIFY(test::writeBytes(original(), test::commandFixture(QStringLiteral("job-original.lng"))));
        QFile::remove(translation());
    }

    // The same job is given in three encodings and line-end styles, each with an expected fixture
    // in its own style. Without a file, all 6 keys count as untranslated and nothing is removed,
    // so the question only mentions reordering.
    void rebuildsTheFileInItsOwnStyle_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("removed");

        // Comments, a blank line, a key and a section the original lacks, keys the
        // translation lacks (one with an accent), sections out of order, spaces around "=".
        const QString allGoing = QStringLiteral("It removes 2 comment lines, 1 blank line, 2 keys the original does "
                                                "not have and 1 section the original does not have.");
        QTest::newRow("windows-1252, crlf")
            << "job-windows-1252.lng"
            << "purge-windows-1252.expected.lng" << QStringLiteral("6 keys (3 are untranslated)") << allGoing;
        QTest::newRow("utf-16 le") << "job-utf16le.lng"
                                   << "purge-utf16le.expected.lng" << QStringLiteral("6 keys (3 are untranslated)")
                                   << allGoing;
        QTest::newRow("utf-8 with bom, lf")
            << "job-utf8-bom-lf.lng"
            << "purge-utf8-bom-lf.expected.lng" << QStringLiteral("6 keys (3 are untranslated)") << allGoing;
        QTest::newRow("no file yet") << QString() << "purge-missing.expected.lng"
                                     << QStringLiteral("6 keys (6 are untranslated)")
                                     << QStringLiteral("It removes no line; it puts the keys in the original's order.");
    }

    void rebuildsTheFileInItsOwnStyle()
    {
        QFETCH(QString, job);
        QFETCH(QString, expected);
        QFETCH(QString, report);
        QFETCH(QString, removed);
        if (!job.isEmpty())
            QVERIFY(test::writeBytes(translation(), test::commandFixture(job)));
        JobStore store;
        QVERIFY(load(store, original(), translation()));
        const QStringList rowsBefore = shownTranslations(store);

        RecordingHost host;
        PurgeTranslationFile::run(store, host);

        QUILLBY_COMPARE_BYTES(test::readBytes(translation()), test::commandFixture(expected));
        // Exactly two boxes are shown: the question, with No as its default, and then the
        // uncaptioned report. busyTurns is 1 here, and a No answer below leaves it at 0.
        QCOMPARE(host.boxes.size(), 2);
        const RecordingHost::Box& question = host.boxes[0];
        QCOMPARE(question.text, QStringLiteral("Purge translation file?\n\n") + removed +
                                    QStringLiteral("\nUndo (Ctrl+Z) puts the file back as it was."));
        QCOMPARE(question.caption, QStringLiteral("Purge File"));
        QCOMPARE(question.icon, CommandHost::Icon::Exclamation);
        QVERIFY(question.question && !question.yesIsDefault);
        QCOMPARE(host.boxes[1].text, report);
        QCOMPARE(host.boxes[1].caption, QString());
        QCOMPARE(host.boxes[1].icon, CommandHost::Icon::Information);
        QVERIFY(!host.boxes[1].busy);
        QCOMPARE(host.busyTurns, 1);

        // The table is unchanged, and a fresh load of the rebuilt file shows the same.
        QCOMPARE(shownTranslations(store), rowsBefore);
        JobStore reloaded;
        QVERIFY(load(reloaded, original(), translation()));
        for (int r = 1; r <= store.rowCount(); ++r)
            QCOMPARE(reloaded.row(r).translation, store.row(r).translation);
    }

    // describe() names only the kinds of line present, with singular and plural forms, as "1 blank
    // line" against "2 keys" shows.
    void countsWhatAPurgeRemoves_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("removed");

        // " title " under [general] repeats Title under [General], so names compare without regard
        // to case or surrounding spaces and the repeat is one removed key.
        QTest::newRow("a key given twice, a section header given twice")
            << QByteArray("[General]\r\nTitle=A\r\n[Menu]\r\nOpen=B\r\n[general]\r\n title =C\r\n")
            << QStringLiteral("It removes 1 repeated key.");
        // "Note=not a key" before any section counts as a comment line, and the line of two spaces
        // counts as blank.
        QTest::newRow("a section the original has without keys, text before any section")
            << QByteArray("Note=not a key\r\n  \r\n[Empty]\r\nX=1\r\n[Menu]\r\nOpen=B\r\n")
            << QStringLiteral("It removes 1 comment line, 1 blank line, 1 key the original does not have and 1 "
                              "section the original does not have.");
        // [Gone] and [ gone] count as one section the original lacks, yet both X and Y count as
        // keys. A lone CR, a lone LF and a missing last line end all end lines.
        QTest::newRow("lone CR and LF ends, a stray section given twice")
            << QByteArray("[General]\rTitle=A\n[Gone]\r\nX=1\r\n[ gone]\r\nY=2\r\n[Menu]\nOpen=B")
            << QStringLiteral("It removes 2 keys the original does not have and 1 section the original does not have.");
        // The bytes are the string's 16-bit units placed behind an FF FE byte order mark.
        const QString utf16 = QStringLiteral("[GENERAL]\r\nTITLE=A\r\n\r\n[Menu]\r\nOpen=B\r\n title=C\r\n");
        QTest::newRow("UTF-16, names in another case")
            << QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2)
            << QStringLiteral("It removes 1 blank line and 1 key the original does not have.");
    }

    void countsWhatAPurgeRemoves()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, removed);
        QVERIFY(test::writeBytes(translation(), file));
        JobStore store;
        QVERIFY(load(store, original(), translation()));
        QCOMPARE(PurgeRemovals::count(store).describe(), removed);
    }

    void answeringNoLeavesTheFile()
    {
        QVERIFY(test::writeBytes(translation(), test::commandFixture(QStringLiteral("job-windows-1252.lng"))));
        JobStore store;
        QVERIFY(load(store, original(), translation()));
        RecordingHost host;
        host.answerYes = false;
        PurgeTranslationFile::run(store, host);
        QUILLBY_COMPARE_BYTES(test::readBytes(translation()),
                              test::commandFixture(QStringLiteral("job-windows-1252.lng")));
        QCOMPARE(host.boxes.size(), 1);
        QCOMPARE(host.busyTurns, 0);
    }

    void keepsWhatTheFileHoldsWhereTheRowIsNotOurs()
    {
        QVERIFY(test::writeBytes(translation(), test::commandFixture(QStringLiteral("job-windows-1252.lng"))));
        JobStore store;
        QVERIFY(load(store, original(), translation()));
        // A translation whose write failed (or was refused) is never written by a purge.
        QVERIFY(QFile::setPermissions(translation(), QFileDevice::ReadOwner));
        QVERIFY(!store.setTranslation(4, QStringLiteral("Annulla")));
        QVERIFY(QFile::setPermissions(translation(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // Another program translates OK and changes Title after the load.
        QByteArray changed = test::readBytes(translation());
        changed.replace("Title=Finestra principale", "Title=Finestra del collega");
        changed.replace("OK=OK", "OK=Va bene");
        QVERIFY(test::writeBytes(translation(), changed));

        // The purge works from the file as it is now, so the other program's Title and OK survive
        // into the expected bytes. Afterwards the rows take what the file holds. Untranslated is 2
        // here, against 3 in the plain windows-1252 case, once OK has a translation.
        PurgeTranslationFile::Counts counts;
        QVERIFY(PurgeTranslationFile::purge(store, &counts));
        QByteArray expected = test::commandFixture(QStringLiteral("purge-windows-1252.expected.lng"));
        expected.replace("Title=Finestra principale", "Title=Finestra del collega");
        expected.replace("OK=OK", "OK=Va bene");
        QUILLBY_COMPARE_BYTES(test::readBytes(translation()), expected);
        QCOMPARE(counts.keys, 6);
        QCOMPARE(counts.untranslated, 2);

        // The rows hold what the file holds, as a load would read it; the row not saved
        // still has what was typed.
        QCOMPARE(store.row(2).translation, QStringLiteral("Finestra del collega"));
        QCOMPARE(store.row(2).state, RowState::Translated);
        QCOMPARE(store.row(3).state, RowState::Translated);
        QCOMPARE(store.row(4).state, RowState::NotSaved);
        QCOMPARE(store.row(4).unsavedText, QStringLiteral("Annulla"));
        QCOMPARE(store.row(4).translation, QStringLiteral("Cancel"));
        QCOMPARE(store.notSavedCount(), 1);
    }

    void failedRebuildLeavesTheFileAndSaysWhy_data()
    {
        QTest::addColumn<WriteFailure>("failure");
        QTest::addColumn<QString>("reason");

        // Each reason is a piece of the text the failure report must contain for that kind of
        // failure, which FailingFolder sets up.
        QTest::newRow("read-only file") << WriteFailure::ReadOnlyFile << QStringLiteral("read-only");
        QTest::newRow("read-only folder") << WriteFailure::ReadOnlyFolder << QStringLiteral("Permission denied");
        QTest::newRow("vanished folder") << WriteFailure::VanishedFolder << QStringLiteral("No such file");
        QTest::newRow("full disk") << WriteFailure::FullDisk << QStringLiteral("No space left");
        QTest::newRow("a folder in its place") << WriteFailure::PathIsFolder << QStringLiteral("folder");
    }

    void failedRebuildLeavesTheFileAndSaysWhy()
    {
        QFETCH(WriteFailure, failure);
        QFETCH(QString, reason);
        // The file is loaded before arrange puts the failure in place, so only the rewrite meets
        // it. arrange returns a non-empty text when this platform cannot set up that failure, and
        // the test is then skipped.
        test::FailingFolder folder(failure);
        const QString path = folder.filePath(QStringLiteral("it.lng"));
        const QByteArray bytes = test::commandFixture(QStringLiteral("job-windows-1252.lng"));
        QVERIFY(test::writeBytes(path, bytes));
        JobStore store;
        QVERIFY(load(store, original(), path));
        if (const QString skip = folder.arrange(QStringLiteral("it.lng"), bytes); !skip.isEmpty())
            QSKIP(qPrintable(skip));
        // Listing the folder before and after shows that a failed purge leaves no extra file
        // behind.
        const QStringList entries = folder.entries();

        RecordingHost host;
        PurgeTranslationFile::run(store, host);

        // When a folder takes the file's place there are no bytes to compare, so only a remaining
        // file is checked.
        if (QFileInfo(path).isFile())
            QUILLBY_COMPARE_BYTES(test::readBytes(path), bytes);
        QCOMPARE(folder.entries(), entries);
        // An empty result means the boxes match a failure report for Purge File naming the path
        // and the reason; otherwise the text explains the mismatch.
        const QString problem =
            host.whyNotAFailureReport(QStringLiteral("Purge File"), path, reason, QStringLiteral("keys ("));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Each original makes the purge refuse before writing: one through a text the Windows-1252
    // file cannot encode, the other through having no keys. The translation holds the comment ";
    // kept", which a purge would drop, so unchanged bytes prove nothing was written.
    void refusedRebuildChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QString>("reason");

        // A key the translation lacks is written with the original's text, which this
        // Windows-1252 file cannot hold.
        QTest::newRow("text the file cannot hold")
            << QByteArray("[General]\r\nTitle=Main\r\nClose=Zamknij \xc5\x82\r\n") << QStringLiteral("Windows-1252");
        // As an original that could not be read leaves the job.
        QTest::newRow("no key in the original")
            << QByteArray("; nothing\r\n[General]\r\n") << QStringLiteral("no keys");
    }

    void refusedRebuildChangesNothing()
    {
        QFETCH(QByteArray, original);
        QFETCH(QString, reason);
        QVERIFY(test::writeBytes(this->original(), original));
        const QByteArray bytes("[General]\r\nTitle=Principale \xe0\r\n; kept\r\n");
        QVERIFY(test::writeBytes(translation(), bytes));
        JobStore store;
        QVERIFY(load(store, this->original(), translation()));
        const Result purged = PurgeTranslationFile::purge(store);
        QVERIFY(!purged.ok());
        QVERIFY2(purged.error().contains(reason), qPrintable(purged.error()));
        QUILLBY_COMPARE_BYTES(test::readBytes(translation()), bytes);
    }

    // Each case is a state an empty translation file can be in: absent, shown by a null array, or
    // holding only a byte order mark.
    void batchGivesTheBytesOfKeyByKeyWrites_data()
    {
        QTest::addColumn<QByteArray>("emptyFile");

        // The styles an empty file keeps on disk; the rest are shown by the fixtures above.
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("utf-8 with bom") << TextCodec::bom(TextEncoding::Utf8Bom);
        QTest::newRow("utf-16 le") << TextCodec::bom(TextEncoding::Utf16LE);
        QTest::newRow("utf-16 be") << TextCodec::bom(TextEncoding::Utf16BE);
    }

    void batchGivesTheBytesOfKeyByKeyWrites()
    {
        QFETCH(QByteArray, emptyFile);
        // Four seeds for each style. Both files start from the same state, and the check file gets
        // one WriteProfileValue per key row in table order, including repeated, empty and ";note"
        // keys. Purging the same table must give byte-identical output.
        for (quint32 seed = 1; seed <= 4; ++seed) {
            const QString keyByKey = m_dir.filePath(QStringLiteral("key-by-key.lng"));
            QFile::remove(keyByKey);
            QFile::remove(translation());
            // isNull, not isEmpty, separates "no file" from the BOM cases, whose arrays are
            // non-null and are written.
            if (!emptyFile.isNull()) {
                QVERIFY(test::writeBytes(keyByKey, emptyFile));
                QVERIFY(test::writeBytes(translation(), emptyFile));
            }
            Job job;
            job.OriginalFile = original();
            job.TranslationFile = translation();
            JobStore store;
            store.reset(job, jobWithRepeats(seed));
            for (const JobRow& row : store.rows()) {
                if (row.isKey())
                    QVERIFY(WriteProfileValue(keyByKey, row.section, row.key, row.translation));
            }

            const Result purged = PurgeTranslationFile::purge(store);
            QVERIFY2(purged.ok(), qPrintable(purged.error()));
            QUILLBY_COMPARE_BYTES(test::readBytes(translation()), test::readBytes(keyByKey));
        }
    }

    void countsAsTheProgressPanelDoes()
    {
        // Keys commented out and keys with an empty original have nothing to translate: the
        // progress counts them done, and the report must not call them untranslated.
        for (quint32 seed = 1; seed <= 4; ++seed) {
            QFile::remove(translation());
            Job job;
            job.OriginalFile = original();
            job.TranslationFile = translation();
            JobStore store;
            store.reset(job, jobWithRepeats(seed));
            // The progress is built on the same store before the purge. Its total and done must
            // match the purge's keys and untranslated counts for jobs holding ";note" keys and
            // empty originals.
            const JobProgress progress(&store, nullptr);
            PurgeTranslationFile::Counts counts;
            const Result purged = PurgeTranslationFile::purge(store, &counts);
            QVERIFY2(purged.ok(), qPrintable(purged.error()));
            QCOMPARE(counts.keys, progress.total());
            QCOMPARE(counts.untranslated, progress.total() - progress.done());
        }
    }
};

QTEST_GUILESS_MAIN(PurgeTranslationFileTest)
#include "tst_purgetranslationfile.moc"
