#include "job/JobStore.h"
#include "job/ShownText.h"
#include "models/TranslationTable.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QtTest>

using namespace quillby;

Q_DECLARE_METATYPE(quillby::RowState)

class TranslationTableTest : public QObject
{
    Q_OBJECT

private slots:
    void startsWithTheHeader()
    {
        TranslationTable table;
        QCOMPARE(table.Rows(), 1);
        QCOMPARE(table.TextMatrix(0, 0), QStringLiteral("Original"));
        QCOMPARE(table.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Translation"));
        table.SetRows(0);
        QCOMPARE(table.Rows(), 1);
    }

    void addItemCutsAtTabs_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("translation");
        QTest::newRow("two parts") << "a\tb"
                                   << "a"
                                   << "b";
        QTest::newRow("one part") << "a"
                                  << "a"
                                  << "";
        QTest::newRow("three parts") << "a\tb\tc"
                                     << "a"
                                     << "b";
        QTest::newRow("leading tab") << "\tb"
                                     << ""
                                     << "b";
    }

    void addItemCutsAtTabs()
    {
        QFETCH(QString, item);
        TranslationTable table;
        QVERIFY(table.AddItem(item, 1));
        QTEST(table.TextMatrix(1, 0), "original");
        QTEST(table.TextMatrix(1, 1), "translation");
    }

    void refusesRowsOutOfRange()
    {
        TranslationTable table;
        QVERIFY(!table.AddItem(QStringLiteral("x"), 0));
        QVERIFY(!table.AddItem(QStringLiteral("x"), 2));
        QVERIFY(!table.SetTextMatrix(1, 0, QStringLiteral("x")));
        QCOMPARE(table.TextMatrix(5, 0), QString());
    }

    void cellPropertiesReachTheModel()
    {
        TranslationTable table;
        table.SetRows(3);
        table.Cell(TranslationTable::BackColour, 2, 1, 1, 0, RowColours::SectionBackColour);
        table.Cell(TranslationTable::FontBold, 1, 0, 1);
        table.Cell(TranslationTable::ForeColour, 0, 0, 0, 1, RowColours::HeaderForeColour);
        QCOMPARE(table.cellAt(2, 0).backColour, RowColours::SectionBackColour);
        QCOMPARE(table.data(table.index(0, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(0xC0, 0xC0, 0xFF));
        QVERIFY(table.data(table.index(0, 0), Qt::FontRole).value<QFont>().bold());
        QVERIFY(!table.data(table.index(0, 1), Qt::FontRole).isValid());
        QCOMPARE(table.headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
        QCOMPARE(RowColours::colorToBgr(RowColours::bgrToColor(0x123456)), 0x123456);
    }

    void showsTheStoresRowsInTheirStateColours_data()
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

    void showsTheStoresRowsInTheirStateColours()
    {
        QFETCH(RowState, state);
        JobStore store;
        TranslationTable table;
        QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
        table.SetRows(50); // the rows before the first load
        table.setStore(&store);
        QCOMPARE(table.Rows(), 50);

        JobRow section{RowKind::Section, QStringLiteral("S"), {}, QStringLiteral("[S]"), {}, RowState::Section, {}, {}};
        JobRow key{RowKind::Key,
                   QStringLiteral("S"),
                   QStringLiteral("k"),
                   QStringLiteral("Open"),
                   QStringLiteral("Apri"),
                   state,
                   QStringLiteral("Apri file"),
                   QStringLiteral("the disk is full")};
        store.reset(Job(), {section, key});
        QCOMPARE(table.Rows(), 3);

        for (const int col : {0, 1}) {
            QCOMPARE(table.cellAt(1, col).backColour, RowColours::SectionBackColour);
            QVERIFY(table.cellAt(1, col).bold);
        }
        QCOMPARE(table.TextMatrix(1, 0), QStringLiteral("[S]"));
        QCOMPARE(table.TextMatrix(1, 1), QString());
        QCOMPARE(table.TextMatrix(2, 0), QStringLiteral("Open"));
        const bool notSaved = state == RowState::NotSaved;
        QCOMPARE(table.TextMatrix(2, 1), notSaved ? QStringLiteral("Apri file") : QStringLiteral("Apri"));
        QTEST(table.cellAt(2, 1).foreColour, "fore");
        QTEST(table.cellAt(2, 1).backColour, "back");
        QCOMPARE(table.cellAt(2, 0).foreColour, RowColours::DefaultColour);
        const QString tip = table.data(table.index(1, 1), Qt::ToolTipRole).toString();
        QCOMPARE(tip.contains(QStringLiteral("the disk is full")), notSaved);

        // A put on a data row lasts until the store changes that row.
        table.SetTextMatrix(2, 1, QStringLiteral("typed"));
        table.Cell(TranslationTable::ForeColour, 2, 1, 0x123456);
        QCOMPARE(table.TextMatrix(2, 1), QStringLiteral("typed"));
        QCOMPARE(table.cellAt(2, 1).foreColour, 0x123456);
        QVERIFY(!table.AddItem(QStringLiteral("x"), 1)); // the rows are the store's
        emit store.rowChanged(2);
        QCOMPARE(table.TextMatrix(2, 1), notSaved ? QStringLiteral("Apri file") : QStringLiteral("Apri"));
        QTEST(table.cellAt(2, 1).foreColour, "fore");
    }

    void aLongTextIsShownShortenedAndKeptWhole()
    {
        TranslationTable table;
        const QString value(ShownText::CellLimit * 3, QLatin1Char('x'));
        QVERIFY(table.AddItem(value, value, 1));
        QCOMPARE(table.TextMatrix(1, 1), value);
        QCOMPARE(table.data(table.index(0, 1), Qt::EditRole).toString(), value);
        const QString shown = table.data(table.index(0, 1), Qt::DisplayRole).toString();
        QVERIFY(shown.size() <= ShownText::CellLimit + 1);
        QVERIFY(value.startsWith(shown.chopped(1)));
    }

    // Random inserts, cuts and edits against a plain list, with and without the bulk mode
    // that keeps inserted runs aside.
    void matchesAPlainList_data()
    {
        QTest::addColumn<bool>("bulk");
        QTest::newRow("notifying") << false;
        QTest::newRow("bulk") << true;
    }

    void matchesAPlainList()
    {
        QFETCH(bool, bulk);
        TranslationTable table;
        QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<QPair<QString, int>> expected = {{QStringLiteral("Original"), -1}};
        QRandomGenerator random(bulk ? 7 : 11);
        if (bulk)
            table.beginBulkUpdate();
        int next = 1;
        for (int step = 0; step < 2000; ++step) {
            const int op = random.bounded(10);
            if (op < 6) {
                // Mostly runs of consecutive inserts, as a load makes, with jumps now and then.
                if (random.bounded(8) == 0)
                    next = 1 + random.bounded(int(expected.size()));
                next = std::min(next, int(expected.size()));
                const QString text = QString::number(step);
                QVERIFY(table.AddItem(text, QString(), next));
                expected.insert(next, {text, -1});
                ++next;
            } else if (op < 8) {
                const int row = random.bounded(int(expected.size()));
                table.Cell(TranslationTable::ForeColour, row, 0, step);
                expected[row].second = step;
            } else if (op == 8 && random.bounded(10) == 0) {
                const int rows = 1 + random.bounded(int(expected.size()) + 3);
                table.SetRows(rows);
                expected.resize(rows, {QString(), -1});
            } else {
                const int row = random.bounded(int(expected.size()));
                QCOMPARE(table.TextMatrix(row, 0), expected[row].first);
                QCOMPARE(table.cellAt(row, 0).foreColour, expected[row].second);
            }
        }
        if (bulk)
            table.endBulkUpdate();
        QCOMPARE(table.Rows(), expected.size());
        QCOMPARE(table.rowCount(), expected.size() - 1);
        for (int row = 0; row < expected.size(); ++row) {
            QCOMPARE(table.TextMatrix(row, 0), expected[row].first);
            QCOMPARE(table.cellAt(row, 0).foreColour, expected[row].second);
        }
    }
};

QTEST_GUILESS_MAIN(TranslationTableTest)
#include "tst_translationtable.moc"
