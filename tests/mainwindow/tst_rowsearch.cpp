/*
 * Checks RowSearch::findRow, which looks for a text in the rows from first to last and returns the
 * number of the first row that holds it, or 0. Each data row gives the text, the cells as a list
 * whose index 0 is row 1, the range and the expected answer. The test passes findRow a callback
 * that logs each row it asks for. This lets the test also check that rows are read one after
 * another from the start of the range and that reading stops at the hit.
 */
#include "mainwindow/RowSearch.h"

#include <QStringList>
#include <QtTest>

using namespace quillby;

class RowSearchTest : public QObject
{
    Q_OBJECT

private slots:
    void findsTheFirstRowHoldingTheText_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("rows"); // row 1 first
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("found");

        const QStringList job = {QStringLiteral("[General]"), QStringLiteral("Open file"), QString(),
                                 QStringLiteral("Save FILE as"), QStringLiteral("file")};
        QTest::newRow("first match") << "file" << job << 1 << 5 << 2;
        // From row 3: that row is empty, and row 4's "Save FILE as" holds "file" once case is
        // folded, so the answer is 4, not 5.
        QTest::newRow("from after it") << "file" << job << 3 << 5 << 4;
        QTest::newRow("at the last row") << "file" << job << 5 << 5 << 5;
        QTest::newRow("not past the last row") << "file" << job << 3 << 3 << 0;
        QTest::newRow("first past last") << "file" << job << 6 << 5 << 0;
        QTest::newRow("miss") << "folder" << job << 1 << 5 << 0;
        QTest::newRow("lower finds capitals") << "save file" << job << 1 << 5 << 4;
        QTest::newRow("capitals find lower") << "OPEN" << job << 1 << 5 << 2;
        QTest::newRow("brackets of a section line") << "[gen" << job << 1 << 5 << 1;
        // An empty text matches only a cell that is not empty, so rows 1 and 2 are passed over and
        // row 3 is found.
        QTest::newRow("empty text: first non-empty cell")
            << "" << QStringList{QString(), QString(), QStringLiteral("x")} << 1 << 3 << 3;
        QTest::newRow("empty text, empty cells") << "" << QStringList{QString(), QString()} << 1 << 2 << 0;
        // A first row of 0 is treated as 1, and the order check below expects this through
        // qMax(first, 1).
        QTest::newRow("row 0 is never examined") << "x" << QStringList{QStringLiteral("x")} << 0 << 1 << 1;
        QTest::newRow("sharp s finds SS")
            << QStringLiteral(u"straße") << QStringList{QStringLiteral("STRASSE")} << 1 << 1 << 1;
        QTest::newRow("SS finds sharp s") << "strasse" << QStringList{QStringLiteral(u"Straße")} << 1 << 1 << 1;
        QTest::newRow("accents") << QStringLiteral(u"éTé") << QStringList{QStringLiteral(u"L'ÉTÉ")} << 1 << 1 << 1;
        QTest::newRow("Greek final sigma")
            << QStringLiteral(u"ς") << QStringList{QStringLiteral(u"ΟΔΟΣ")} << 1 << 1 << 1;
        QTest::newRow("beyond the BMP") << QStringLiteral(u"𐐨") << QStringList{QStringLiteral(u"a𐐀b")} << 1 << 1 << 1;
        QTest::newRow("accent is not ignored") << "ete" << QStringList{QStringLiteral(u"été")} << 1 << 1 << 0;
    }

    void findsTheFirstRowHoldingTheText()
    {
        QFETCH(QString, what);
        QFETCH(QStringList, rows);
        QFETCH(int, first);
        QFETCH(int, last);
        QList<int> examined;
        // findRow counts rows from 1 while the list counts from 0, hence row - 1. The reference
        // returned points into rows, which outlives the call.
        const int found = RowSearch::findRow(what, first, last, [&](int row) -> const QString& {
            examined.append(row);
            return rows.at(row - 1);
        });
        QTEST(found, "found");
        // Rows are read in order and none after the match.
        for (qsizetype i = 0; i < examined.size(); ++i)
            QCOMPARE(examined[i], qMax(first, 1) + int(i));
        // On a hit the last row read must be the hit itself, so findRow may not look past it; for
        // "from after it" the reads are 3 then 4.
        if (found)
            QCOMPARE(examined.constLast(), found);
    }
};

QTEST_GUILESS_MAIN(RowSearchTest)
#include "tst_rowsearch.moc"
