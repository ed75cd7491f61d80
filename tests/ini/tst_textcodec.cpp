/*
 * Tests TextCodec on in-memory data. detect picks a TextEncoding from raw bytes, decode and encode
 * convert between bytes and QString for a given encoding, and splitLines cuts text at line ends.
 * The tests require encode's std::optional to be empty exactly when firstUnencodable reports an
 * index, so a caller can name the first character a file cannot hold. bom and bomLength describe
 * the mark that some encodings put before the body, and encode leaves that mark out.
 */
#include "TestFiles.h"

#include "ini/TextCodec.h"

#include <QtTest>

using namespace quillby;

class TextCodecTest : public QObject
{
    Q_OBJECT

private slots:
    void detect_data();
    void detect();
    void windows1252EveryByteRoundTrips();
    void decodeKeepsWhatQtWouldDrop_data();
    void decodeKeepsWhatQtWouldDrop();
    void encodeRefusesWhatCannotBeHeld_data();
    void encodeRefusesWhatCannotBeHeld();
    void encodeEachEncoding_data();
    void encodeEachEncoding();
    void splitLines_data();
    void splitLines();
};

void TextCodecTest::detect_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("expected");

    // Empty input and plain ASCII count as UTF-8 without a mark.
    QTest::newRow("empty") << QByteArray() << TextEncoding::Utf8;
    QTest::newRow("ascii") << QByteArray("[a]\r\nk=v\r\n") << TextEncoding::Utf8;
    QTest::newRow("utf-8") << QByteArray("k=Schlie\xc3\x9f"
                                         "en")
                           << TextEncoding::Utf8;
    QTest::newRow("utf-8 bom") << QByteArray("\xef\xbb\xbfk=v") << TextEncoding::Utf8Bom;
    // A UTF-8 mark decides the encoding even when the body after it is not valid UTF-8.
    QTest::newRow("utf-8 bom, invalid body") << QByteArray("\xef\xbb\xbfk=\xe9") << TextEncoding::Utf8Bom;
    QTest::newRow("utf-16 le") << QByteArray("\xff\xfek\0", 4) << TextEncoding::Utf16LE;
    QTest::newRow("utf-16 be") << QByteArray("\xfe\xff\0k", 4) << TextEncoding::Utf16BE;
    // Without a mark, UTF-16 is recognised from NUL bytes alternating with the ASCII characters of
    // the first line.
    QTest::newRow("utf-16 le without bom") << QByteArray("[\0S\0]\0\r\0\n\0", 10) << TextEncoding::Utf16LENoBom;
    QTest::newRow("utf-16 be without bom") << QByteArray("\0[\0S\0]\0\r\0\n", 10) << TextEncoding::Utf16BENoBom;
    // A first line in another script still holds "[", "]" and its line end; U+040A holds an LF byte.
    QTest::newRow("utf-16 le without bom, first line holding an lf byte")
        << QByteArray("[\0\x0a\x04]\0\r\0\n\0", 10) << TextEncoding::Utf16LENoBom;
    QTest::newRow("utf-16 le without bom, cyrillic first line")
        << QByteArray("[\0\x1f\x04\x40\x04]\0\r\0\n\0k\0", 14) << TextEncoding::Utf16LENoBom;
    // A single unit with a NUL in one of its bytes is enough.
    QTest::newRow("utf-16 le without bom, one unit") << QByteArray("k\0", 2) << TextEncoding::Utf16LENoBom;
    // Three NULs after each character are not UTF-16, so the input falls back to UTF-8.
    QTest::newRow("utf-32 le is no utf-16") << QByteArray("[\0\0\0S\0\0\0]\0\0\0", 12) << TextEncoding::Utf8;
    // NUL bytes after the first line do not make a UTF-8 file look like UTF-16.
    QTest::newRow("nul bytes late in utf-8") << QByteArray("[S]\r\nk=v\0\0", 11) << TextEncoding::Utf8;
    QTest::newRow("nul byte after the first line of utf-8")
        << QByteArray("[S]\r\nk=a\0b\r\n", 12) << TextEncoding::Utf8;
    // Input that is invalid as UTF-8 gives Windows-1252, with or without NUL bytes.
    QTest::newRow("nul bytes in windows-1252") << QByteArray("[S]\r\nk=\xe9\0", 8) << TextEncoding::Windows1252;
    QTest::newRow("lone accented byte") << QByteArray("k=caf\xe9") << TextEncoding::Windows1252;
    // Truncated, overlong and surrogate sequences are all invalid UTF-8 and so count as
    // Windows-1252.
    QTest::newRow("truncated sequence") << QByteArray("k=\xc3") << TextEncoding::Windows1252;
    QTest::newRow("overlong slash") << QByteArray("k=\xc0\xaf") << TextEncoding::Windows1252;
    QTest::newRow("encoded surrogate") << QByteArray("k=\xed\xa0\x80") << TextEncoding::Windows1252;
}

void TextCodecTest::detect()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, expected);
    QCOMPARE(TextCodec::detect(bytes), expected);
    // The mark for the detected kind must match bomLength and begin the input; for kinds without a
    // mark this holds only if bom is empty, because rows such as "ascii" start with no mark.
    QCOMPARE(TextCodec::bom(expected).size(), TextCodec::bomLength(expected));
    QVERIFY(bytes.startsWith(TextCodec::bom(expected)));
}

void TextCodecTest::windows1252EveryByteRoundTrips()
{
    QByteArray all;
    // All 256 byte values in order, so the text index equals the byte value.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = TextCodec::decode(all, TextEncoding::Windows1252);
    // One character per byte, including undefined slots such as 0x81, which decode to the code
    // point of the same number.
    QCOMPARE(text.size(), 256);
    QCOMPARE(text[0x80], QChar(0x20AC));
    QCOMPARE(text[0x81], QChar(0x81));
    QCOMPARE(text[0x9F], QChar(0x178));
    QCOMPARE(text[0xE9], QChar(0xE9));
    // All but NUL, which no 8-bit file takes in a write.
    const std::optional<QByteArray> back = TextCodec::encode(text.sliced(1), TextEncoding::Windows1252);
    QVERIFY(back);
    QUILLBY_COMPARE_BYTES(*back, all.sliced(1));
}

void TextCodecTest::decodeKeepsWhatQtWouldDrop_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("expected");

    // Under plain Utf8 a leading U+FEFF is text and must stay, whether it appears once or twice.
    QTest::newRow("utf-8, text starting with U+FEFF") << QByteArray("\xef\xbb\xbf"
                                                                    "a")
                                                      << TextEncoding::Utf8 << QStringLiteral("\uFEFFa");
    QTest::newRow("utf-8, text starting with two U+FEFF") << QByteArray("\xef\xbb\xbf\xef\xbb\xbf"
                                                                        "a")
                                                          << TextEncoding::Utf8 << QStringLiteral("\uFEFF\uFEFFa");
    QTest::newRow("utf-16 le, unpaired surrogate")
        << QByteArray("\x00\xd8"
                      "a\0",
                      4)
        << TextEncoding::Utf16LE << (QString(QChar(0xD800)) + QLatin1Char('a'));
    // The odd trailing byte adds nothing, which leaves just "a".
    QTest::newRow("utf-16 be, odd last byte") << QByteArray("\0a\0", 3) << TextEncoding::Utf16BE << QStringLiteral("a");
}

void TextCodecTest::decodeKeepsWhatQtWouldDrop()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, expected);
    QCOMPARE(TextCodec::decode(bytes, encoding), expected);
}

void TextCodecTest::encodeRefusesWhatCannotBeHeld_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<int>("firstBad");

    // firstBad is the UTF-16 index of the first character the encoding cannot hold, or -1; the
    // emoji in 1252 fails at 1, where its high surrogate sits.
    QTest::newRow("cyrillic in 1252") << QStringLiteral("ab\u0416") << TextEncoding::Windows1252 << 2;
    // U+0080 has no byte because 0x80 decodes to the euro sign, while U+0081 maps back to 0x81, so
    // the euro row encodes in full.
    QTest::newRow("undefined C1 in 1252") << QStringLiteral("\u0080") << TextEncoding::Windows1252 << 0;
    QTest::newRow("emoji in 1252") << QStringLiteral("x\U0001F600") << TextEncoding::Windows1252 << 1;
    QTest::newRow("euro in 1252") << QStringLiteral("\u20AC\u0081") << TextEncoding::Windows1252 << -1;
    QTest::newRow("emoji in utf-8") << QStringLiteral("x\U0001F600") << TextEncoding::Utf8 << -1;
    // Lone surrogates fail in both UTF-8 and UTF-16.
    QTest::newRow("lone high surrogate, utf-8") << (QStringLiteral("ab") + QChar(0xD800)) << TextEncoding::Utf8 << 2;
    QTest::newRow("lone low surrogate, utf-16") << (QChar(0xDC00) + QStringLiteral("ab")) << TextEncoding::Utf16LE << 0;
    // A NUL would make an 8-bit file look like UTF-16 or binary on the next read.
    QTest::newRow("nul in utf-8") << (QStringLiteral("a") + QChar(0)) << TextEncoding::Utf8 << 1;
    QTest::newRow("nul in 1252") << (QChar(0) + QStringLiteral("a")) << TextEncoding::Windows1252 << 0;
    // UTF-16 takes a NUL, since its files hold zero bytes anyway.
    QTest::newRow("nul in utf-16") << (QStringLiteral("a") + QChar(0)) << TextEncoding::Utf16BENoBom << -1;
}

void TextCodecTest::encodeRefusesWhatCannotBeHeld()
{
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    QFETCH(int, firstBad);
    QCOMPARE(TextCodec::firstUnencodable(text, encoding), qsizetype(firstBad));
    // encode must give no bytes whenever an index is reported, and bytes whenever none is.
    QCOMPARE(TextCodec::encode(text, encoding).has_value(), firstBad < 0);
}

void TextCodecTest::encodeEachEncoding_data()
{
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("utf-8") << TextEncoding::Utf8 << QByteArray("\xc3\xa9\xe2\x82\xac");
    // The expected bytes carry no mark even for encodings that have one: encode gives the body
    // alone.
    QTest::newRow("utf-8 bom") << TextEncoding::Utf8Bom << QByteArray("\xc3\xa9\xe2\x82\xac");
    QTest::newRow("utf-16 le") << TextEncoding::Utf16LE << QByteArray("\xe9\x00\xac\x20", 4);
    QTest::newRow("utf-16 be") << TextEncoding::Utf16BE << QByteArray("\x00\xe9\x20\xac", 4);
    QTest::newRow("utf-16 le without bom") << TextEncoding::Utf16LENoBom << QByteArray("\xe9\x00\xac\x20", 4);
    QTest::newRow("utf-16 be without bom") << TextEncoding::Utf16BENoBom << QByteArray("\x00\xe9\x20\xac", 4);
    QTest::newRow("windows-1252") << TextEncoding::Windows1252 << QByteArray("\xe9\x80");
}

void TextCodecTest::encodeEachEncoding()
{
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, expected);
    // One character inside Latin-1 and one outside it, so each encoding shows both cases.
    const QString text = QStringLiteral("\u00e9\u20ac");
    const std::optional<QByteArray> bytes = TextCodec::encode(text, encoding);
    QVERIFY(bytes);
    QUILLBY_COMPARE_BYTES(*bytes, expected);
    // decode must give the same two characters back from those bytes.
    QCOMPARE(TextCodec::decode(*bytes, encoding), text);
}

void TextCodecTest::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty") << QString() << QStringList();
    // CR, LF and CRLF each end a line; a final line end adds no empty line, and empty text gives
    // no lines.
    QTest::newRow("crlf") << QStringLiteral("a\r\nb\r\n") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("lf") << QStringLiteral("a\nb") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("lone cr") << QStringLiteral("a\rb\r") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    // LF followed by CR is two ends, not one, so an empty line appears between a and b.
    QTest::newRow("lf cr is two ends") << QStringLiteral("a\n\rb")
                                       << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
    QTest::newRow("blank lines") << QStringLiteral("\r\n\n\r") << QStringList{QString(), QString(), QString()};
}

void TextCodecTest::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QStringList got;
    // splitLines yields QStringView pieces of text, so each is copied with toString while text is
    // still alive.
    for (const QStringView line : TextCodec::splitLines(text))
        got.append(line.toString());
    QCOMPARE(got, lines);
}

// Runs without an application object, since only in-memory data is tested.
QTEST_APPLESS_MAIN(TextCodecTest)
#include "tst_textcodec.moc"
