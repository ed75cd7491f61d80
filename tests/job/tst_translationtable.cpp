/*
 * Checks TranslationTable, the grid model over a JobSession's store. It always has a header row
 * and shows BlankRows empty rows until a job arrives. It colours each data row by its RowState,
 * and it shortens long cells for display while keeping their whole text for editing. Text written
 * into a translation cell becomes an editRequested signal rather than being stored. Rows are built
 * with the two helpers below and loaded by resetting the session's store, which the table follows
 * once setSession has been called.
 */
#include "job/JobStore.h"
#include "job/ShownText.h"
#include "models/TranslationTable.h"
#include "session/JobSession.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace quillby;

// Lets RowState travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(quillby::RowState)

namespace {

// A section row for section "S" that shows "[S]"; the fields come in JobRow's order, as keyRow
// spells out.
JobRow sectionRow()
{
    return {RowKind::Section, QStringLiteral("S"), {}, QStringLiteral("[S]"), {}, RowState::Section, {}, {}};
}

// A key row "k" in section "S". The fields are kind, section, key, original, translation, state,
// unsaved text and error; the last two matter to a NotSaved row.
JobRow keyRow(const QString& original, const QString& translation, RowState state, const QString& unsaved = {},
              const QString& error = {})
{
    return {RowKind::Key, QStringLiteral("S"), QStringLiteral("k"), original, translation, state, unsaved, error};
}

} // namespace

class TranslationTableTest : public QObject
{
    Q_OBJECT

private slots:
    void startsWithTheHeader()
    {
        TranslationTable table;
        // Row 0 is the header, reached through the same TextMatrix and SetTextMatrix calls as data
        // rows; writing its text renames the model's horizontal header.
        QCOMPARE(table.Rows(), 1);
        QCOMPARE(table.TextMatrix(0, 0), QStringLiteral("Original"));
        QCOMPARE(table.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Translation"));
        QVERIFY(table.SetTextMatrix(0, 1, QStringLiteral("Traduzione")));
        QCOMPARE(table.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Traduzione"));
    }

    void refusesRowsOutOfRange()
    {
        TranslationTable table;
        // With no session the only row is the header, so row 1 is refused, as is a negative row. A
        // read out of range gives an empty string rather than failing.
        QVERIFY(!table.SetTextMatrix(1, 1, QStringLiteral("x")));
        QVERIFY(!table.SetTextMatrix(-1, 0, QStringLiteral("x")));
        QCOMPARE(table.TextMatrix(5, 0), QString());
    }

    void headerLooksReachTheModel()
    {
        JobSession session;
        TranslationTable table;
        table.setSession(&session);
        session.store().reset(
            Job(), {sectionRow(), keyRow(QStringLiteral("Open"), QStringLiteral("Apri"), RowState::Translated)});
        // Looks set on header cells through Cell reach headerData: the fore colour and the bold
        // font show on column 0, and column 1 stays without a font.
        table.Cell(TranslationTable::ForeColour, 0, 0, 0, 1, RowColours::HeaderForeColour);
        table.Cell(TranslationTable::FontBold, 0, 0, 1);
        // A back colour given to a data row is not kept, as the check below finds the default.
        table.Cell(TranslationTable::BackColour, 2, 1, 0, 0, RowColours::HeaderBackColour);
        QCOMPARE(table.headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
        QVERIFY(table.headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QVERIFY(!table.headerData(1, Qt::Horizontal, Qt::FontRole).isValid());
        // Data rows take their looks from their state alone.
        QCOMPARE(table.cellAt(2, 1).backColour, RowColours::DefaultColour);
        // Colours are held as BGR numbers; converting one to QColor and back must give the same
        // number.
        QCOMPARE(RowColours::colorToBgr(RowColours::bgrToColor(0x123456)), 0x123456);
    }

    void showsTheSessionsRowsInTheirStateColours_data()
    {
        QTest::addColumn<RowState>("state");
        QTest::addColumn<int>("fore");
        QTest::addColumn<int>("back");
        QTest::newRow("untranslated") << RowState::Untranslated << RowColours::UntranslatedColour
                                      << RowColours::DefaultColour;
        QTest::newRow("translated") << RowState::Translated << RowColours::DefaultColour << RowColours::DefaultColour;
        QTest::newRow("edited") << RowState::Edited << RowColours::EditedColour << RowColours::DefaultColour;
        QTest::newRow("replaced") << RowState::Replaced << RowColours::ReplacedColour << RowColours::DefaultColour;
        QTest::newRow("not saved") << RowState::NotSaved << RowColours::NotSavedColour
                                   << RowColours::NotSavedBackColour;
    }

    void showsTheSessionsRowsInTheirStateColours()
    {
        QFETCH(RowState, state);
        JobSession session;
        TranslationTable table;
        // The tester watches every signal the table sends during the resets below and fails the
        // test if the model becomes inconsistent.
        QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
        table.setSession(&session);
        QCOMPARE(table.Rows(), 1 + TranslationTable::BlankRows); // blank until a job comes
        QCOMPARE(table.TextMatrix(1, 1), QString());

        session.store().reset(Job(),
                              {sectionRow(), keyRow(QStringLiteral("Open"), QStringLiteral("Apri"), state,
                                                    QStringLiteral("Apri file"), QStringLiteral("the disk is full"))});
        // The header, the section row and the key row: once the store holds a job the blank rows
        // are gone.
        QCOMPARE(table.Rows(), 3);

        for (const int col : {0, 1}) {
            QCOMPARE(table.cellAt(1, col).backColour, RowColours::SectionBackColour);
            QVERIFY(table.cellAt(1, col).bold);
        }
        QCOMPARE(table.TextMatrix(1, 0), QStringLiteral("[S]"));
        QCOMPARE(table.TextMatrix(1, 1), QString());
        QCOMPARE(table.TextMatrix(2, 0), QStringLiteral("Open"));
        const bool notSaved = state == RowState::NotSaved;
        // A NotSaved row shows the text that was typed, not the translation still in the file.
        const QString shown = notSaved ? QStringLiteral("Apri file") : QStringLiteral("Apri");
        QCOMPARE(table.TextMatrix(2, 1), shown);
        QTEST(table.cellAt(2, 1).foreColour, "fore");
        QTEST(table.cellAt(2, 1).backColour, "back");
        QCOMPARE(table.cellAt(2, 0).foreColour, RowColours::DefaultColour);
        // The model has no header row, so model row 1 is the key row that TextMatrix calls row 2.
        // Its tooltip carries the write error only when the row is NotSaved.
        const QString tip = table.data(table.index(1, 1), Qt::ToolTipRole).toString();
        QCOMPARE(tip.contains(QStringLiteral("the disk is full")), notSaved);

        // Text put into a cell is offered as an edit; the table keeps none of it, and the
        // original column takes none.
        QSignalSpy edits(&table, &TranslationTable::editRequested);
        QVERIFY(table.SetTextMatrix(2, 1, QStringLiteral("typed")));
        QVERIFY(!table.SetTextMatrix(2, 0, QStringLiteral("typed")));
        // Only the translation column sends editRequested, with the TextMatrix row and the text.
        // The cell keeps showing the old text, which changes only when the store changes.
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits.first().at(0).toInt(), 2);
        QCOMPARE(edits.first().at(1).toString(), QStringLiteral("typed"));
        QCOMPARE(table.TextMatrix(2, 1), shown);
        QTEST(table.cellAt(2, 1).foreColour, "fore");
    }

    void aLongTextIsShownShortenedAndKeptWhole()
    {
        JobSession session;
        TranslationTable table;
        table.setSession(&session);
        // Three times CellLimit characters in both columns, well past what a cell displays.
        const QString value(ShownText::CellLimit * 3, QLatin1Char('x'));
        session.store().reset(Job(), {keyRow(value, value, RowState::Untranslated)});
        // No section row here, so TextMatrix row 1 is model row 0. Both TextMatrix and EditRole
        // give the whole value.
        QCOMPARE(table.TextMatrix(1, 1), value);
        QCOMPARE(table.data(table.index(0, 1), Qt::EditRole).toString(), value);
        const QString shown = table.data(table.index(0, 1), Qt::DisplayRole).toString();
        // DisplayRole gives at most CellLimit characters plus one for the mark of the cut, and
        // what comes before that mark is a prefix of the value.
        QVERIFY(shown.size() <= ShownText::CellLimit + 1);
        QVERIFY(value.startsWith(shown.chopped(1)));
    }
};

QTEST_GUILESS_MAIN(TranslationTableTest)
#include "tst_translationtable.moc"
