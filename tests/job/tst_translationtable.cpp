#include "job/TranslationTable.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QtTest>

using namespace quillby;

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
