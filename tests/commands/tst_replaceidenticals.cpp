/*
 * Tests Global Replace, which writes the chosen row's text to every key row whose original is
 * exactly the same after one question. Before each test, init rewrites a short translation file
 * and reloads the job into m_store, so row numbers and states match the list above. The tests
 * check the file bytes, the boxes the RecordingHost recorded, and each row's translation and
 * state. Refused rows only beep, and failed writes leave rows and file as they were. Rows holding
 * typed text whose save failed bring a second question.
 */
#include "FailingFolder.h"
#include "RecordingHost.h"
#include "TestFiles.h"

#include "commands/ReplaceIdenticals.h"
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

// Rows: 1 [General], 2 Title, 3 OK, 4 [Menu], 5 Open, 6 Reopen, 7 [Toolbar], 8 Open, 9 [Odd], 10 Bracket.
const QByteArray Original = "[General]\r\n"
                            "Title=Open\r\n"
                            "OK=OK\r\n"
                            "[Menu]\r\n"
                            "Open=Open\r\n"
                            "Reopen=open\r\n"
                            "[Toolbar]\r\n"
                            "Open=Open\r\n"
                            "[Odd]\r\n"
                            "Bracket=[Open]\r\n";

// Holds only Title and Menu's Open. Open=Open gives row 5 a translation equal to its original,
// while OK, Reopen, Toolbar's Open and Bracket are absent.
const QByteArray Translation = "[General]\r\n"
                               "Title=Apri\r\n"
                               "[Menu]\r\n"
                               "Open=Open\r\n";

// Reads the translation field rather than the shown text, so text typed but not saved does not
// show in these snapshots.
QStringList rowsOf(const JobStore& store)
{
    QStringList rows;
    for (const JobRow& row : store.rows())
        rows << row.translation + QLatin1Char('|') + QString::number(int(row.state));
    return rows;
}

} // namespace

class ReplaceIdenticalsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    JobStore m_store;

    // Writes the original on each call, so a test loading a translation from another folder still
    // finds it. Returns whether the original was found.
    bool load(const QString& translation)
    {
        Job job;
        job.OriginalFile = m_dir.filePath(QStringLiteral("en.lng"));
        job.TranslationFile = translation;
        if (!test::writeBytes(job.OriginalFile, Original))
            return false;
        JobReader::Outcome outcome = JobReader::read(job, false);
        m_store.reset(job, std::move(outcome.rows));
        return outcome.originalFound;
    }

    QString translation() const { return m_dir.filePath(QStringLiteral("it.lng")); }

private slots:
    void init()
    {
        QVERIFY(test::writeBytes(translation(), Translation));
        QVERIFY(load(translation()));
    }

    // Row 2's original "Open" is shared exactly by rows 5 and 8, while row 6's "open" differs in
    // case and row 10's "[Open]" is another text. So three rows are replaced, and the substitution
    // count leaves out the chosen row: 3 rows give "2 substitutions", and row 3 alone gives 0.
    void replacesEveryIdenticalOriginal_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QList<int>>("replaced");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("report");

        QTest::newRow("translated row") << 2 << QStringLiteral("Replace: Open\r\nWith: Apri?") << QList<int>{2, 5, 8}
                                        << QStringLiteral("Apri")
                                        << QByteArray("[General]\r\nTitle=Apri\r\n[Menu]\r\nOpen=Apri\r\n"
                                                      "[Toolbar]\r\nOpen=Apri\r\n")
                                        << QStringLiteral("2 substitutions");
        // The original text is written over translations the other rows had.
        QTest::newRow("untranslated row")
            << 5 << QStringLiteral("ALERT: IDENTICAL KEYS\r\nReplace: Open\r\nWith: Open?") << QList<int>{2, 5, 8}
            << QStringLiteral("Open")
            << QByteArray("[General]\r\nTitle=Open\r\n[Menu]\r\nOpen=Open\r\n"
                          "[Toolbar]\r\nOpen=Open\r\n")
            << QStringLiteral("2 substitutions");
        // Rows 5 and 3 have a With text equal to their original, and only their questions gain the
        // ALERT line. Even with no substitutions, the file gains the chosen key, here OK=OK.
        QTest::newRow("no other row alike")
            << 3 << QStringLiteral("ALERT: IDENTICAL KEYS\r\nReplace: OK\r\nWith: OK?") << QList<int>{3}
            << QStringLiteral("OK") << QByteArray("[General]\r\nTitle=Apri\r\nOK=OK\r\n[Menu]\r\nOpen=Open\r\n")
            << QStringLiteral("0 substitutions");
    }

    void replacesEveryIdenticalOriginal()
    {
        QFETCH(int, row);
        QFETCH(QString, question);
        QFETCH(QList<int>, replaced);
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QFETCH(QString, report);
        const QStringList before = rowsOf(m_store);

        RecordingHost host;
        ReplaceIdenticals::run(m_store, row, host);

        QUILLBY_COMPARE_BYTES(test::readBytes(translation()), expected);
        QCOMPARE(host.boxes.size(), 2);
        QCOMPARE(host.boxes[0].text, question);
        QCOMPARE(host.boxes[0].caption, QStringLiteral("Global Replace"));
        QCOMPARE(host.boxes[0].icon, CommandHost::Icon::Question);
        QVERIFY(host.boxes[0].question && host.boxes[0].yesIsDefault);
        QCOMPARE(host.boxes[1].text, report);
        QCOMPARE(host.boxes[1].caption, QStringLiteral("Global Replace"));
        QCOMPARE(host.boxes[1].icon, CommandHost::Icon::Information);
        QCOMPARE(host.beeps, 0);
        // Row 6 differs only in letter case and stays as it was.
        for (int r = 1; r <= m_store.rowCount(); ++r) {
            // Every replaced row, the chosen one included, takes the text and the Replaced state.
            // Each other row must match its snapshot.
            if (replaced.contains(r)) {
                QCOMPARE(m_store.row(r).translation, text);
                QCOMPARE(m_store.row(r).state, RowState::Replaced);
            } else {
                QCOMPARE(rowsOf(m_store).at(r - 1), before.at(r - 1));
            }
        }
    }

    void refusedRowsOnlyBeep_data()
    {
        QTest::addColumn<int>("row");

        // A section row, an original starting with "[", and row 0 (no current row) are each
        // refused with one beep, no box and no change.
        QTest::newRow("section row") << 1;
        QTest::newRow("original starting with a bracket") << 10;
        QTest::newRow("no current row") << 0;
    }

    void refusedRowsOnlyBeep()
    {
        QFETCH(int, row);
        const QStringList before = rowsOf(m_store);
        RecordingHost host;
        ReplaceIdenticals::run(m_store, row, host);
        QCOMPARE(host.beeps, 1);
        QVERIFY(host.boxes.isEmpty());
        QCOMPARE(rowsOf(m_store), before);
        QUILLBY_COMPARE_BYTES(test::readBytes(translation()), Translation);
    }

    // No to the only question stops before anything is written or changed.
    void answeringNoChangesNothing()
    {
        const QStringList before = rowsOf(m_store);
        RecordingHost host;
        host.answerYes = false;
        ReplaceIdenticals::run(m_store, 2, host);
        QCOMPARE(host.boxes.size(), 1);
        QCOMPARE(rowsOf(m_store), before);
        QUILLBY_COMPARE_BYTES(test::readBytes(translation()), Translation);
    }

    // Row 8 holds typed text whose write failed; replacing it asks first, and No keeps it.
    void rowsNotSavedAreAskedAbout_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("kept") << false;
        QTest::newRow("replaced") << true;
    }

    void rowsNotSavedAreAskedAbout()
    {
        QFETCH(bool, replace);
        // A write check returning a failure makes this one setTranslation fail as a full disk
        // would, leaving row 8 NotSaved with "Apri barra". It is removed by the returned id so the
        // replace itself can write.
        const int refuse = m_store.addWriteCheck(
            [](const QList<JobStore::Edit>&) { return Result::failure(QStringLiteral("No space left on device")); });
        QVERIFY(!m_store.setTranslation(8, QStringLiteral("Apri barra")));
        m_store.removeWriteCheck(refuse);
        const QByteArray before = test::readBytes(translation());

        RecordingHost host;
        // The first answer is Yes to the replace, and the second answers the question about the
        // one unsaved row, whose default is No. Keeping it leaves row 8 NotSaved showing its typed
        // text and the file bytes as they were. Replacing it shows "Apri" with state Replaced and
        // changes the file.
        host.answers = {true, replace};
        ReplaceIdenticals::run(m_store, 2, host);
        QVERIFY(host.boxes.size() >= 2);
        QVERIFY(host.boxes[1].question);
        QVERIFY(!host.boxes[1].yesIsDefault);
        QVERIFY2(host.boxes[1].text.contains(QStringLiteral("1 translation")), qPrintable(host.boxes[1].text));
        QCOMPARE(m_store.row(8).state, replace ? RowState::Replaced : RowState::NotSaved);
        QCOMPARE(m_store.row(8).shownTranslation(), replace ? QStringLiteral("Apri") : QStringLiteral("Apri barra"));
        QCOMPARE(test::readBytes(translation()) == before, !replace);
    }

    void failedWriteChangesNoRow_data()
    {
        QTest::addColumn<WriteFailure>("failure");
        QTest::addColumn<QString>("reason");

        QTest::newRow("read-only file") << WriteFailure::ReadOnlyFile << QStringLiteral("read-only");
        QTest::newRow("vanished folder") << WriteFailure::VanishedFolder << QStringLiteral("No such file");
        QTest::newRow("full disk") << WriteFailure::FullDisk << QStringLiteral("No space left");
    }

    void failedWriteChangesNoRow()
    {
        QFETCH(WriteFailure, failure);
        QFETCH(QString, reason);
        // As in the purge tests, the job loads before arrange sets up the failure, and a non-empty
        // skip text means this platform cannot set it up.
        test::FailingFolder folder(failure);
        const QString path = folder.filePath(QStringLiteral("it.lng"));
        QVERIFY(test::writeBytes(path, Translation));
        QVERIFY(load(path));
        if (const QString skip = folder.arrange(QStringLiteral("it.lng"), Translation); !skip.isEmpty())
            QSKIP(qPrintable(skip));
        const QStringList before = rowsOf(m_store);

        RecordingHost host;
        ReplaceIdenticals::run(m_store, 2, host);

        QCOMPARE(rowsOf(m_store), before);
        if (QFileInfo(path).isFile())
            QUILLBY_COMPARE_BYTES(test::readBytes(path), Translation);
        const QString problem =
            host.whyNotAFailureReport(QStringLiteral("Global Replace"), path, reason, QStringLiteral("substitutions"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

QTEST_GUILESS_MAIN(ReplaceIdenticalsTest)
#include "tst_replaceidenticals.moc"
