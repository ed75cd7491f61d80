/*
 * Checks the pieces that judge a loaded job: JobProgress counts, RowWarnings, RowFilter and the
 * RowStepper search. Before each test function, init writes a small original and translation,
 * deletes any marks file, loads the marks and builds a new JobStore, and cleanup deletes that
 * store. Rows are numbered from 1 and include section rows, which have no key. JobProgress and
 * RowWarnings follow edits through the store, while a change of marks is passed on with
 * refreshRow.
 */
#include "TestFiles.h"

#include "job/JobReader.h"
#include "job/JobStore.h"
#include "review/IdenticalMarks.h"
#include "review/JobProgress.h"
#include "review/RowFilter.h"
#include "review/RowStepper.h"
#include "review/RowWarnings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// The row numbers in these comments are the store's rows, because the rows follow the original.
// [Empty] is row 5 even though the translation has no such section.
const QByteArray Original = "[General]\r\n"         // 1
                            "Title=Main window\r\n" // 2 translated
                            "OK=OK\r\n"             // 3 untranslated, may be marked
                            "Open=&Open...\r\n"     // 4 translated, loses & and ...
                            "[Empty]\r\n"           // 5
                            "[Menu]\r\n"            // 6
                            "Quit=Quit\r\n"         // 7 missing
                            "Save=%s saved\r\n";    // 8 translated, %s became %d

const QByteArray Translation = "[General]\r\n"
                               "Title=Finestra\r\n"
                               "OK=OK\r\n"
                               "Open=Apri\r\n"
                               "[Menu]\r\n"
                               "Save=%d salvato\r\n";

} // namespace

class JobReviewTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Job m_job;
    // The store is parented to the test object but deleted in cleanup and rebuilt in init, so
    // every test function starts with no edits.
    JobStore* m_store = nullptr;
    // JobProgress holds a pointer to these marks, so they must outlive each JobProgress made from
    // them.
    IdenticalMarks m_marks;

    // The slow, obvious figures, worked out from the rows alone.
    void compareWithAFreshCount(const JobProgress& progress)
    {
        // A non-key row is a section header, and its keys are the key rows that follow until the
        // next header. A key counts as done when its translation differs, when it needs no
        // translation, or when it is marked with its current original. For example, in [General],
        // Title and Open differ while OK equals its original and is unmarked, giving 2 of 3.
        int done = 0;
        int total = 0;
        for (int row = 1; row <= m_store->rowCount(); ++row) {
            const JobRow& r = m_store->row(row);
            if (!r.isKey()) {
                int sectionDone = 0;
                int sectionTotal = 0;
                // The loop stops at the first non-key row, so [Empty] on row 5, followed at once
                // by [Menu], gets a total of 0.
                for (int k = row + 1; k <= m_store->rowCount() && m_store->row(k).isKey(); ++k) {
                    ++sectionTotal;
                    const JobRow& key = m_store->row(k);
                    sectionDone += key.translation != key.original || !key.needsTranslation() ||
                                   m_marks.isMarked(key.section, key.key, key.original);
                }
                QCOMPARE(progress.sectionDone(row), sectionDone);
                QCOMPARE(progress.sectionTotal(row), sectionTotal);
                continue;
            }
            // Only key rows reach this point, because header rows are handled above and skipped by
            // continue.
            ++total;
            done +=
                r.translation != r.original || !r.needsTranslation() || m_marks.isMarked(r.section, r.key, r.original);
        }
        QCOMPARE(progress.done(), done);
        QCOMPARE(progress.total(), total);
    }

private slots:
    void init()
    {
        m_job.OriginalFile = m_dir.filePath(s("en.lng"));
        m_job.TranslationFile = m_dir.filePath(s("it.lng"));
        QVERIFY(test::writeBytes(m_job.OriginalFile, Original));
        QVERIFY(test::writeBytes(m_job.TranslationFile, Translation));
        // The marks file is deleted first, so the load starts without marks set by an earlier test
        // function.
        QFile::remove(IdenticalMarks::pathFor(m_job.TranslationFile));
        QVERIFY(m_marks.load(m_job.TranslationFile).ok());
        m_store = new JobStore(this);
        m_store->reset(m_job, JobReader::read(m_job, false).rows);
    }

    void cleanup() { delete m_store; }

    void progressFollowsEditsAndMarks()
    {
        JobProgress progress(m_store, &m_marks);
        QSignalSpy changed(&progress, &JobProgress::changed);
        // Three of the five keys are done: Title, Open and Save differ from their originals, while
        // OK and Quit do not. Row 8 lies under the [Menu] header on row 6.
        QCOMPARE(progress.done(), 3);
        QCOMPARE(progress.total(), 5);
        QCOMPARE(progress.sectionDone(1), 2);
        QCOMPARE(progress.sectionTotal(1), 3);
        QCOMPARE(progress.sectionTotal(5), 0);
        QCOMPARE(progress.sectionOf(8), 6);
        compareWithAFreshCount(progress);

        QVERIFY(m_marks.setMarked(s("General"), s("OK"), s("OK"), true).ok());
        // Marks change outside the store, so progress is told explicitly. It then emits changed
        // with the section row, which is 1 here.
        progress.refreshRow(3);
        QVERIFY(progress.isMarked(3));
        QCOMPARE(changed.takeFirst().at(0).toInt(), 1);
        compareWithAFreshCount(progress);

        // An edit through the store reaches progress without refreshRow, and the signal names
        // section 6.
        QVERIFY(m_store->setTranslation(7, s("Esci")).ok());
        QCOMPARE(changed.takeFirst().at(0).toInt(), 6);
        QVERIFY(m_store->setTranslation(2, s("Main window")).ok()); // back to the original
        QVERIFY(m_store->setTranslations({{3, s("Va bene")}, {4, s("&Apri...")}}, RowState::Replaced).ok());
        QVERIFY(!progress.isMarked(3)); // translated now, no longer by its mark
        compareWithAFreshCount(progress);
        // Title now equals its original, so it is not done, while OK, Open, Quit and Save are
        // done, which makes 4.
        QCOMPARE(progress.done(), 4);

        // A reload counts afresh, with the marks as read again.
        m_store->reset(m_job, JobReader::read(m_job, false).rows);
        compareWithAFreshCount(progress);
        // A reset emits changed with 0 rather than a section row.
        QCOMPARE(changed.last().at(0).toInt(), 0);
    }

    void keysWithNothingToTranslateAreNeverUntranslated_data()
    {
        QTest::addColumn<QByteArray>("line"); // a key line of the original, under [General]
        QTest::addColumn<bool>("done");
        QTest::newRow("a key commented out") << QByteArray(";DialogFontSize=9") << true;
        QTest::newRow("commented out after spaces") << QByteArray("  ;Old=Text") << true;
        QTest::newRow("an empty original") << QByteArray("Separator=") << true;
        QTest::newRow("an original of spaces") << QByteArray("Blank=   ") << true;
        QTest::newRow("an ordinary key") << QByteArray("Help=Help") << false;
        QTest::newRow("a semicolon inside") << QByteArray("Note=a;b") << false;
    }

    // The original holds [General], the row under test and Title, and the translation holds only
    // the header. That gives 3 rows and 2 keys, and neither key is translated.
    void keysWithNothingToTranslateAreNeverUntranslated()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, done);
        QVERIFY(test::writeBytes(m_job.OriginalFile, "[General]\r\n" + line + "\r\nTitle=Main window\r\n"));
        QVERIFY(test::writeBytes(m_job.TranslationFile, "[General]\r\n"));
        m_store->reset(m_job, JobReader::read(m_job, false).rows);
        JobProgress progress(m_store, &m_marks);
        QCOMPARE(m_store->rowCount(), 3);
        QVERIFY(!m_store->row(2).isTranslated()); // its look stays that of an untranslated row
        QCOMPARE(progress.isDone(2), done);
        // Title never counts as done here, so the total done is set by row 2 alone.
        QCOMPARE(progress.done(), done ? 1 : 0);
        QCOMPARE(progress.total(), 2);
        compareWithAFreshCount(progress);
        // "Untranslated only" shows it no more than a translated row.
        const RowWarnings warnings(m_store);
        // The Untranslated filter follows progress, so a key counted as done is hidden like a
        // translated one.
        QCOMPARE(RowFilter(*m_store, progress, warnings).keyRowPasses(RowFilter::Untranslated, 2), !done);
    }

    void warningsFollowWhatTheRowShows()
    {
        // At the start, row 4 ("&Open..." becoming "Apri") loses both the accelerator and the
        // ellipsis, and row 8 has %s changed to %d. That makes two rows with warnings.
        RowWarnings warnings(m_store);
        QCOMPARE(warnings.count(), 2);
        QCOMPARE(warnings.kinds(4), unsigned(CheckWarning::Accelerator | CheckWarning::FinalPunctuation));
        QCOMPARE(warnings.kinds(8), unsigned(CheckWarning::Placeholders));
        QVERIFY(!warnings.has(2));
        QCOMPARE(warnings.warnings(4).size(), 2);

        QSignalSpy changed(&warnings, &RowWarnings::changed);
        // Correcting row 4 clears both of its kinds, so the count drops to 1 and changed names row
        // 4.
        QVERIFY(m_store->setTranslation(4, s("&Apri...")).ok());
        QCOMPARE(warnings.count(), 1);
        QCOMPARE(changed.takeFirst().at(0).toInt(), 4);

        // A failed write shows the typed text, and that is what is checked.
        QVERIFY(QFile::setPermissions(m_job.TranslationFile, QFile::ReadOwner));
        QVERIFY(!m_store->setTranslation(2, s("Finestra:")).ok());
        // Write access is restored, or the next init could not rewrite the translated file.
        QVERIFY(QFile::setPermissions(m_job.TranslationFile, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(warnings.kinds(2), unsigned(CheckWarning::FinalPunctuation));
        QCOMPARE(warnings.count(), 2);
    }

    void filtersHideRowsAndKeepSectionsOfShownRows_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("shown");
        // The setup below marks row 3, makes row 7 equal to its original "Quit", and replaces row
        // 8 with "%d salvati". So Untranslated shows 7, edited rows are 7 and 8, and warnings fall
        // on 4 and 8. Each shown key also brings its section header, which is 1 or 6.
        QTest::newRow("all") << int(RowFilter::All) << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("untranslated") << int(RowFilter::Untranslated) << QList<int>{6, 7};
        QTest::newRow("edited in this run") << int(RowFilter::EditedThisRun) << QList<int>{6, 7, 8};
        QTest::newRow("with warnings") << int(RowFilter::WithWarnings) << QList<int>{1, 4, 6, 8};
    }

    void filtersHideRowsAndKeepSectionsOfShownRows()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, shown);
        // Row 3 is marked, row 7 edited, row 8 replaced.
        QVERIFY(m_marks.setMarked(s("General"), s("OK"), s("OK"), true).ok());
        JobProgress progress(m_store, &m_marks);
        RowWarnings warnings(m_store);
        QVERIFY(m_store->setTranslation(7, s("Quit")).ok());
        QVERIFY(m_store->setTranslations({{8, s("%d salvati")}}, RowState::Replaced).ok());

        // visibleRows returns one flag per row, so the flag at index row - 1 belongs to that row.
        const QList<bool> visible = RowFilter(*m_store, progress, warnings).visibleRows(RowFilter::Mode(mode));
        QList<int> rows;
        for (int row = 1; row <= visible.size(); ++row) {
            if (visible[row - 1])
                rows << row;
        }
        QCOMPARE(rows, shown);

        // Row by row the same, and the current row (2, in section 1) shows with its section.
        const RowFilter filter(*m_store, progress, warnings);
        for (int row = 1; row <= visible.size(); ++row) {
            QCOMPARE(filter.rowShows(RowFilter::Mode(mode), row, 0), bool(visible[row - 1]));
            const bool current = row == 1 || row == 2;
            QCOMPARE(filter.rowShows(RowFilter::Mode(mode), row, 2), visible[row - 1] || current);
        }
    }

    void searchGoesRoundAtTheEnds_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QList<int>>("matching");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("wrapped");
        // The stepper searches rows 1 to 8 from "from", skipping that row itself. It wraps past
        // either end and sets wrapped when it does. From 8 forward with matches {1, 5, 8} it
        // reaches 1, wrapped. When only the start row matches, it comes back to that row, wrapped.
        // With no matches it returns row 0, not wrapped. Starting from 0 forward, it reaches 8
        // without wrapping.
        QTest::newRow("next") << 2 << true << QList<int>{1, 5, 8} << 5 << false;
        QTest::newRow("previous") << 6 << false << QList<int>{1, 5, 8} << 5 << false;
        QTest::newRow("round the end") << 8 << true << QList<int>{1, 5, 8} << 1 << true;
        QTest::newRow("round the start") << 1 << false << QList<int>{1, 5, 8} << 8 << true;
        QTest::newRow("only itself") << 5 << true << QList<int>{5} << 5 << true;
        QTest::newRow("none") << 3 << true << QList<int>{} << 0 << false;
        QTest::newRow("from no row") << 0 << true << QList<int>{8} << 8 << false;
    }

    void searchGoesRoundAtTheEnds()
    {
        QFETCH(int, from);
        QFETCH(bool, forward);
        QFETCH(QList<int>, matching);
        // The 8 is the number of rows searched.
        const RowStepper::Found found =
            RowStepper::next(from, 8, forward, [&](int row) { return matching.contains(row); });
        QTEST(found.row, "row");
        QTEST(found.wrapped, "wrapped");
    }
};

QTEST_GUILESS_MAIN(JobReviewTest)
#include "tst_jobreview.moc"
