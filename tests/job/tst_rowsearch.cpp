/*
 * Tests RowSearch. findRow scans rows from first to last in order, reading each row's text through
 * a callback, and returns the first row whose text holds the search, or 0 when none does. holds is
 * checked against upper-casing both texts and testing containment. A store overload searches one
 * column of a JobStore as the grid shows it.
 */
#include "job/JobStore.h"
#include "job/RowSearch.h"

#include <QRandomGenerator>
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

        // Row 1 is a section line and row 3 is empty.
        const QStringList job = {QStringLiteral("[General]"), QStringLiteral("Open file"), QString(),
                                 QStringLiteral("Save FILE as"), QStringLiteral("file")};
        QTest::newRow("first match") << "file" << job << 1 << 5 << 2;
        // Starting at row 3 skips row 2; row 4 holds "FILE".
        QTest::newRow("from after it") << "file" << job << 3 << 5 << 4;
        QTest::newRow("at the last row") << "file" << job << 5 << 5 << 5;
        QTest::newRow("not past the last row") << "file" << job << 3 << 3 << 0;
        // first beyond last returns 0.
        QTest::newRow("first past last") << "file" << job << 6 << 5 << 0;
        QTest::newRow("miss") << "folder" << job << 1 << 5 << 0;
        QTest::newRow("lower finds capitals") << "save file" << job << 1 << 5 << 4;
        QTest::newRow("capitals find lower") << "OPEN" << job << 1 << 5 << 2;
        QTest::newRow("brackets of a section line") << "[gen" << job << 1 << 5 << 1;
        // An empty search matches the first non-empty cell; empty cells never match.
        QTest::newRow("empty text: first non-empty cell")
            << "" << QStringList{QString(), QString(), QStringLiteral("x")} << 1 << 3 << 3;
        QTest::newRow("empty text, empty cells") << "" << QStringList{QString(), QString()} << 1 << 2 << 0;
        // first 0 is treated as 1, which the order check below also assumes with qMax(first, 1).
        QTest::newRow("row 0 is never examined") << "x" << QStringList{QStringLiteral("x")} << 0 << 1 << 1;
        // Case is compared by full upper case, so sharp s and SS match each other, as do final
        // sigma and capital sigma and letters outside the BMP.
        QTest::newRow("sharp s finds SS")
            << QStringLiteral(u"straße") << QStringList{QStringLiteral("STRASSE")} << 1 << 1 << 1;
        QTest::newRow("SS finds sharp s") << "strasse" << QStringList{QStringLiteral(u"Straße")} << 1 << 1 << 1;
        QTest::newRow("accents") << QStringLiteral(u"éTé") << QStringList{QStringLiteral(u"L'ÉTÉ")} << 1 << 1 << 1;
        QTest::newRow("Greek final sigma")
            << QStringLiteral(u"ς") << QStringList{QStringLiteral(u"ΟΔΟΣ")} << 1 << 1 << 1;
        QTest::newRow("beyond the BMP") << QStringLiteral(u"𐐨") << QStringList{QStringLiteral(u"a𐐀b")} << 1 << 1 << 1;
        // Accents are not stripped: "ete" does not match "été".
        QTest::newRow("accent is not ignored") << "ete" << QStringList{QStringLiteral(u"été")} << 1 << 1 << 0;
    }

    void findsTheFirstRowHoldingTheText()
    {
        QFETCH(QString, what);
        QFETCH(QStringList, rows);
        QFETCH(int, first);
        QFETCH(int, last);
        QList<int> examined;
        // The callback records each row it is asked for; rows are numbered from 1, the list from
        // 0.
        const int found = RowSearch::findRow(what, first, last, [&](int row) -> const QString& {
            examined.append(row);
            return rows.at(row - 1);
        });
        QTEST(found, "found");
        // Rows are read in order and none after the match.
        for (qsizetype i = 0; i < examined.size(); ++i)
            QCOMPARE(examined[i], qMax(first, 1) + int(i));
        if (found)
            QCOMPARE(examined.constLast(), found);
    }

    // The in-place comparison against the plain rule, on random texts mixing characters whose
    // upper case is one Latin-1 character with those that grow, leave Latin-1 or have none.
    void agreesWithUpperCasingBothSides()
    {
        QString alphabet = QStringLiteral(u"aAsSz\u00E9\u00C9\u00DF\u00FF\u0178\u00B5\u00E6\u00F7 #"
                                          u"\u0131\u017F\uFB01\u03A3\u03C2\u0149\u1E9E\U00010428\U00010400");
        // A NUL is part of the alphabet too.
        alphabet += QChar(0);
        // A fixed seed repeats the same texts on every run, so a failure can be reproduced.
        QRandomGenerator random(7);
        auto randomText = [&](int maxLength) {
            QString text;
            const int length = random.bounded(maxLength + 1);
            for (int i = 0; i < length; ++i) {
                const int at = random.bounded(int(alphabet.size()));
                if (alphabet[at].isSurrogate()) {
                    // When either half of a surrogate pair is drawn, the whole pair is added, so
                    // the text stays valid UTF-16.
                    const int pair = at - (alphabet[at].isLowSurrogate() ? 1 : 0);
                    text += alphabet.mid(pair, 2);
                } else {
                    text += alphabet[at];
                }
            }
            return text;
        };
        int matches = 0;
        for (int round = 0; round < 200000; ++round) {
            const QString text = randomText(8);
            const QString what = randomText(3);
            // The plain rule: an empty text holds nothing, otherwise compare the upper-cased
            // texts.
            const bool expected = !text.isEmpty() && text.toUpper().contains(what.toUpper());
            if (RowSearch::holds(text, what) != expected)
                QFAIL(qPrintable(QStringLiteral("\"%1\" holds \"%2\": expected %3")
                                     .arg(text, what, expected ? QStringLiteral("yes") : QStringLiteral("no"))));
            matches += expected ? 1 : 0;
        }
        // More than 10,000 of the 200,000 rounds must be true, so both outcomes were tried often.
        QVERIFY(matches > 10000); // both answers were tried often
    }

    // The store's rows as the grid shows them: a section row has no translation, and a row
    // whose write failed shows what was typed.
    void searchesTheStoreAsTheGridShowsIt_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("found");
        // Column 0 is the original, column 1 the translation.
        QTest::newRow("section line in the original") << 0 << "[menu]" << 1 << 1;
        // The section row shows no translation, so an empty search in column 1 skips it and finds
        // row 2.
        QTest::newRow("section has no translation") << 1 << "" << 1 << 2;
        QTest::newRow("original of a key") << 0 << "save" << 1 << 3;
        QTest::newRow("translation read") << 1 << "apri" << 1 << 2;
        QTest::newRow("text not saved") << 1 << "salva" << 1 << 3;
        // Row 3's file text "Save file" is not searched; the grid shows "Salva" instead.
        QTest::newRow("not the text in the file") << 1 << "save file" << 1 << 0;
        QTest::newRow("from a later row") << 1 << "" << 3 << 3;
        // Row 4 is past the three rows, so nothing is found.
        QTest::newRow("past the last row") << 0 << "" << 4 << 0;
    }

    void searchesTheStoreAsTheGridShowsIt()
    {
        QFETCH(int, column);
        QFETCH(QString, what);
        QFETCH(int, first);
        auto row = [](RowKind kind, const char* original, const char* translation, RowState state) {
            JobRow result;
            result.kind = kind;
            result.section = QStringLiteral("Menu");
            result.original = QString::fromUtf8(original);
            result.translation = QString::fromUtf8(translation);
            result.state = state;
            return result;
        };
        // The section's translation is set but is never shown, so a search in column 1 does not
        // find it.
        const JobRow section = row(RowKind::Section, "[Menu]", "[Menu]", RowState::Section); // never shown
        const JobRow open = row(RowKind::Key, "Open file", "Apri file", RowState::Translated);
        // Translation equal to the original in the file, but NotSaved with typed text "Salva",
        // which is what column 1 shows.
        JobRow save = row(RowKind::Key, "Save file", "Save file", RowState::NotSaved);
        save.unsavedText = QStringLiteral("Salva");
        JobStore store;
        // The rows go straight into the store with a default Job; no files are read.
        store.reset(Job{}, {section, open, save});
        QTEST(RowSearch::findRow(store, column, what, first), "found");
    }
};

QTEST_GUILESS_MAIN(RowSearchTest)
#include "tst_rowsearch.moc"
