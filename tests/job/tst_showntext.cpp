/*
 * Checks how ShownText shortens user text for message boxes and tooltips. forMessage must return a
 * short text unchanged, and must bound a long one in lines and characters while saying how much
 * there was. forToolTip must escape markup inside a pre-wrap paragraph and cut a text past
 * ShortenedSize with an ellipsis. No cut may fall between the two halves of a surrogate pair. The
 * first two checks are data-driven, so a new case is a new row.
 */
#include "job/ShownText.h"

#include <QtTest>

using namespace quillby;

// Questions and reports quote the user's texts, which may be a million characters long.
class ShownTextTest : public QObject
{
    Q_OBJECT

private slots:
    void messagesStayShort_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("same");
        QTest::addColumn<QString>("says");
        // One line of a million characters and a thousand short lines test the two limits apart:
        // the length of a line and the number of lines.
        const QString longLine(1000000, QLatin1Char('x'));
        QStringList manyLines;
        for (int i = 0; i < 1000; ++i)
            manyLines << QStringLiteral("line %1").arg(i);
        QTest::newRow("short") << QStringLiteral("Replace: Open\r\nWith: Apri?") << true << QString();
        // The count is of the overlong line alone, 9 + 1,000,000 = 1,000,009, not of the whole
        // text, which with "\nWith: x?" would be 1,000,018.
        QTest::newRow("a long quote") << QStringLiteral("Replace: ") + longLine + QStringLiteral("\nWith: x?") << false
                                      << QStringLiteral(
                                             "[1,000,009 characters in all]"); // the line with its "Replace: "
        // No line here is long, but a thousand of them is more than MessageLines, so the line
        // count is what forces the shortening.
        QTest::newRow("many lines") << manyLines.join(QLatin1Char('\n')) << false
                                    << QStringLiteral("[1,000 lines in all]");
    }

    void messagesStayShort()
    {
        QFETCH(QString, text);
        QFETCH(bool, same);
        QFETCH(QString, says);
        // The expected counts use comma grouping, so the default locale is fixed before
        // formatting; on another locale "1,000" would be written differently and the contains
        // check below would fail.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString shown = ShownText::forMessage(text);
        QCOMPARE(shown == text, same);
        // A loose cap that holds whatever the input size: MessageLines + 1 lines, each of at most
        // MessageLineLimit + 40 characters.
        QVERIFY(shown.size() <= (ShownText::MessageLines + 1) * (ShownText::MessageLineLimit + 40));
        QVERIFY(shown.count(QLatin1Char('\n')) <= ShownText::MessageLines);
        if (!same) {
            QVERIFY2(shown.contains(says), qPrintable(shown.right(200)));
            // A shortened message still starts with the first half line of the original, so the
            // user sees what is being quoted.
            QVERIFY(shown.startsWith(text.first(ShownText::MessageLineLimit / 2)));
        }
    }

    // A tooltip reads tags; the text it shows never is one.
    void toolTipsShowTheTextAsItIs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString plain = QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>");
        // An empty text gives an empty tooltip, not an empty paragraph.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("plain") << QStringLiteral("Open a file") << plain.arg(QStringLiteral("Open a file"));
        // The tag and the entity are both escaped, so "&amp;" becomes "&amp;amp;". The line break
        // and the leading spaces pass through untouched, and the pre-wrap style shows them.
        QTest::newRow("a tag and an entity") << QStringLiteral("<b>Open</b> &amp;\n  here")
                                             << plain.arg(QStringLiteral("&lt;b&gt;Open&lt;/b&gt; &amp;amp;\n  here"));
        // Five characters over ShortenedSize: the tooltip keeps exactly ShortenedSize of them and
        // adds one U+2026 ellipsis.
        QTest::newRow("long") << QString(ShownText::ShortenedSize + 5, QLatin1Char('x'))
                              << plain.arg(QString(ShownText::ShortenedSize, QLatin1Char('x')) + QChar(0x2026));
    }

    void toolTipsShowTheTextAsItIs()
    {
        QFETCH(QString, text);
        QTEST(ShownText::forToolTip(text), "expected");
    }

    void aCutNeverSplitsASurrogatePair()
    {
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        // The emoji, two UTF-16 units, starts at index MessageLineLimit - 1. A cut after
        // MessageLineLimit units would therefore keep only its first unit.
        const QString text =
            QString(ShownText::MessageLineLimit - 1, QLatin1Char('a')) + emoji + QString(500, QLatin1Char('b'));
        const QString shown = ShownText::forMessage(text);
        QVERIFY(!shown.contains(emoji.first(1) + QChar(0x2026)));
        // The cut moves back to before the whole pair: the a's, then the ellipsis.
        QVERIFY(shown.startsWith(QString(ShownText::MessageLineLimit - 1, QLatin1Char('a')) + QChar(0x2026)));
    }
};

QTEST_GUILESS_MAIN(ShownTextTest)
#include "tst_showntext.moc"
