/*
 * Tests IniDocument, the in-memory form of an INI file, together with the profile functions that
 * read and write through files. Lookups trim names and match them by their full upper case, and
 * the first section or key of a name wins. Any line end and text in UTF-8, UTF-16 with or without
 * a byte order mark, or Windows-1252 must be read. Loading then saving gives back every byte, and
 * setValue changes one line while keeping the file's encoding, line ends and spacing. It must give
 * the same bytes as WriteProfileValue on a file, and refused writes change nothing; expected
 * outputs live as fixtures under ini/.
 */
#include "TestFiles.h"

#include "ini/IniDocument.h"
#include "ini/ProfileAccess.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillby;

namespace {

// Reads a fixture from the ini folder; an empty read is taken as a missing fixture and stops the
// run, so no fixture used here can be empty.
QByteArray fixture(const QString& name)
{
    const QByteArray bytes = test::readBytes(test::fixturePath(QStringLiteral("ini/") + name));
    if (bytes.isEmpty())
        qFatal("missing fixture %s", qPrintable(name));
    return bytes;
}

QByteArray windows1252(const QString& text)
{
    // Encodes through the codec under test; the tests pass it only text that Windows-1252 can
    // hold.
    return TextCodec::encode(text, TextEncoding::Windows1252).value();
}

QByteArray utf16le(const QString& text)
{
    // Prepends the little-endian byte order mark FF FE, which rows may slice off to test detection
    // without it.
    return QByteArray("\xff\xfe") + TextCodec::encode(text, TextEncoding::Utf16LE).value();
}

// The arguments of one setValue or WriteProfileValue call.
struct Write
{
    QString section;
    QString key;
    QString value;
};

} // namespace

// Lets a lookup row expect no value at all.
Q_DECLARE_METATYPE(std::optional<QString>)

class IniDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
    void loadingKeepsEveryByte_data();
    void loadingKeepsEveryByte();
    void writeChangesOnlyItsLine_data();
    void writeChangesOnlyItsLine();
    void batchGivesTheBytesOfKeyByKey_data();
    void batchGivesTheBytesOfKeyByKey();
    void refusedWriteChangesNothing_data();
    void refusedWriteChangesNothing();
    void acceptedUnusualWrites_data();
    void acceptedUnusualWrites();
    void newDocumentFollowsTheOrderOfWrites();
    void emptyLikeWritesInTheModelsStyle_data();
    void emptyLikeWritesInTheModelsStyle();
    void windows1252FileThatBecomesAsciiReadsAsUtf8();
    void copiesAreIndependent();
    void loadReportsMissingFilesAndFolders();
};

void IniDocumentTest::lookup_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<std::optional<QString>>("expected");

    const auto some = [](const char* text) { return std::optional<QString>(QString::fromUtf8(text)); };
    const std::optional<QString> none;
    const QByteArray general("[General]\r\nTitle = Main window\r\nCancel=\r\n");

    // Section and key queries are trimmed and case-folded, and the stored value is trimmed of
    // spaces.
    QTest::newRow("case and spaces around names, value trimmed")
        << general << QStringLiteral("GENERAL") << QStringLiteral("Title ") << some("Main window");
    QTest::newRow("spaces around the section query")
        << general << QStringLiteral("  general ") << QStringLiteral("  title") << some("Main window");
    QTest::newRow("empty value") << general << QStringLiteral("General") << QStringLiteral("Cancel") << some("");
    QTest::newRow("missing key") << general << QStringLiteral("General") << QStringLiteral("Other") << none;
    QTest::newRow("missing section") << general << QStringLiteral("Other") << QStringLiteral("Title") << none;
    QTest::newRow("empty file") << QByteArray() << QString() << QString() << none;
    // The name is the header line without its first and last character: "[General] ;x" gives
    // "General] ;", the only query that finds it.
    QTest::newRow("section name is the line less first and last character")
        << QByteArray("[General] ;x\r\nk=v\r\n") << QStringLiteral("General] ;") << QStringLiteral("k") << some("v");
    QTest::newRow("so a trailing comment hides the plain name")
        << QByteArray("[General] ;x\r\nk=v\r\n") << QStringLiteral("General") << QStringLiteral("k") << none;
    // Blanks are stripped only where a ] stands before them, so here the ] is the character
    // dropped.
    QTest::newRow("blanks after ] are no part of the name")
        << QByteArray("[General] \t \r\nk=v\r\n") << QStringLiteral("General") << QStringLiteral("k") << some("v");
    QTest::newRow("blanks after ], utf-8")
        << QByteArray("[Gen\xc3\xa9ral]\t\r\nk=v\r\n") << QStringLiteral("GENÉRAL") << QStringLiteral("k") << some("v");
    QTest::newRow("blanks inside the brackets are trimmed")
        << QByteArray("[ General ] \r\nk=v\r\n") << QStringLiteral("General") << QStringLiteral("k") << some("v");
    // With no ] the trailing space is not stripped; it is the last character dropped, leaving
    // General.
    QTest::newRow("a line ending in a blank but no ] loses its last character")
        << QByteArray("[General \r\nk=v\r\n") << QStringLiteral("General") << QStringLiteral("k") << some("v");
    // A line of "[" alone leaves nothing between, so it names the section with the empty name.
    QTest::newRow("a bare [ names the empty section")
        << QByteArray("[\r\nk=v\r\n") << QString() << QStringLiteral("k") << some("v");
    QTest::newRow("value runs from the first =")
        << QByteArray("[S]\r\nA=B=C\r\n") << QStringLiteral("s") << QStringLiteral("a") << some("B=C");
    // An empty key name is a key like any other.
    QTest::newRow("empty key") << QByteArray("[S]\r\n=x\r\n") << QStringLiteral("S") << QString() << some("x");
    // A semicolon starts no comment, so "; note" is a key.
    QTest::newRow("no comment syntax") << QByteArray("[S]\r\n; note=x\r\n") << QStringLiteral("S")
                                       << QStringLiteral("; note") << some("x");
    QTest::newRow("quotes are literal") << QByteArray("[S]\r\nk=\"v\"\r\n") << QStringLiteral("S")
                                        << QStringLiteral("k") << some("\"v\"");
    // Only spaces at the ends are trimmed: from "\tv \t " just the final space goes.
    QTest::newRow("tabs are not spaces") << QByteArray("[S]\r\nk=\tv \t \r\n") << QStringLiteral("S")
                                         << QStringLiteral("k") << some("\tv \t");
    QTest::newRow("a line without = is no key")
        << QByteArray("[S]\r\nk\r\n") << QStringLiteral("S") << QStringLiteral("k") << none;
    QTest::newRow("lines before the first section are no keys")
        << QByteArray("k=outside\r\n[S]\r\n") << QStringLiteral("S") << QStringLiteral("k") << none;
    // The header "[ s ]" names S again, but its keys are not found because lookups stop at the
    // first section of a name.
    QTest::newRow("first section of a name wins")
        << QByteArray("[S]\r\na=1\r\n[ s ]\r\na=2\r\nb=3\r\n") << QStringLiteral("S") << QStringLiteral("b") << none;
    // " A " trims and folds to a, but the earlier line wins.
    QTest::newRow("first key of a name wins")
        << QByteArray("[S]\r\na=1\r\n A =2\r\n") << QStringLiteral("S") << QStringLiteral("a") << some("1");
    QTest::newRow("keys stop at the next section")
        << QByteArray("[S]\r\n[T]\r\nk=v\r\n") << QStringLiteral("S") << QStringLiteral("k") << none;
    QTest::newRow("lf ends lines") << QByteArray("[S]\nk=v\nl=w") << QStringLiteral("S") << QStringLiteral("l")
                                   << some("w");
    QTest::newRow("lone cr ends lines") << QByteArray("[S]\rk=v\rl=w\r") << QStringLiteral("S") << QStringLiteral("k")
                                        << some("v");
    QTest::newRow("windows-1252, names fold beyond ascii")
        << windows1252(QStringLiteral("[GÉNÉRAL]\r\nÉTAT=Prêt\r\n")) << QStringLiteral("général")
        << QStringLiteral("état") << some("Prêt");
    QTest::newRow("utf-8, names fold beyond ascii")
        << QStringLiteral("[ЗАГОЛОВОК]\r\nКлюч=Значение\r\n").toUtf8() << QStringLiteral("заголовок")
        << QStringLiteral("КЛЮЧ") << some("Значение");
    // Straße upper-cases to STRASSE and dotless ı to I, so both queries meet the file's ASCII
    // names.
    QTest::newRow("names match by their full upper case")
        << QByteArray("[STRASSE]\r\nDILI=v\r\n") << QStringLiteral("Straße") << QStringLiteral("dılı") << some("v");
    QTest::newRow("a file's long upper case meets an ascii query")
        << QStringLiteral("[Straße]\r\nk=v\r\n").toUtf8() << QStringLiteral("STRASSE") << QStringLiteral("K")
        << some("v");
    // The Kelvin sign U+212A lower-cases to k but upper-cases to itself, so it must not find k.
    QTest::newRow("no match beyond the upper case")
        << QByteArray("[S]\r\nk=v\r\n") << QStringLiteral("S") << QStringLiteral("\u212A") << none;
    QTest::newRow("utf-16 le") << utf16le(QStringLiteral("[Général]\r\nTitre = Fenêtre \r\n"))
                               << QStringLiteral("GÉNÉRAL") << QStringLiteral("titre") << some("Fenêtre");
    // Without the mark, UTF-16 must be recognised from the bytes themselves; the blank after ]
    // also checks stripping in UTF-16.
    QTest::newRow("utf-16 le without bom") << utf16le(QStringLiteral("[Général] \r\nTitre = Fenêtre \r\n")).sliced(2)
                                           << QStringLiteral("GÉNÉRAL") << QStringLiteral("titre") << some("Fenêtre");
    // A NUL in bytes that are no UTF-16 becomes a NUL character inside the value rather than
    // ending it.
    QTest::newRow("nul bytes that are no utf-16 still read")
        << QByteArray("[S]\r\nk=a\0b\r\n", 11) << QStringLiteral("S") << QStringLiteral("k")
        << std::optional<QString>(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    // The emoji is two UTF-16 units; the name "A" shows the whole character is dropped as the last
    // one, not half of it.
    QTest::newRow("utf-16 le, emoji closes the section line")
        << utf16le(QStringLiteral("[A\U0001F600\r\nk=v\r\n")) << QStringLiteral("A") << QStringLiteral("k")
        << some("v");
    const QByteArray longValue(5000, 'x');
    // A value of 5000 bytes with no line end after it must come back whole.
    QTest::newRow("a long value comes back whole")
        << (QByteArray("[S]\r\nk=") + longValue) << QStringLiteral("S") << QStringLiteral("k")
        << std::optional<QString>(QString::fromLatin1(longValue));
}

void IniDocumentTest::lookup()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(std::optional<QString>, expected);
    const IniDocument document = IniDocument::fromBytes(bytes);
    QCOMPARE(document.value(section, key), expected);
}

void IniDocumentTest::loadingKeepsEveryByte_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QDir dir(test::fixturePath(QStringLiteral("ini")));
    // Every fixture, expected outputs included, must round-trip.
    for (const QString& name : dir.entryList({QStringLiteral("*.ini")}, QDir::Files))
        QTest::newRow(qPrintable(name)) << test::readBytes(dir.filePath(name));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("bom only") << QByteArray("\xef\xbb\xbf");
    // The BOM marks UTF-16 but the body ends on a lone byte, which must survive.
    QTest::newRow("utf-16, odd last byte") << QByteArray("\xff\xfe[\0S\0]\0\n\0k\0=\0v\0x", 17);
    // The BOM claims UTF-8 while the body is not valid UTF-8; the bytes must still come back
    // unchanged.
    QTest::newRow("utf-8 bom, invalid body") << QByteArray("\xef\xbb\xbf[S]\r\nk=\xe9\xff\r\n");
}

void IniDocumentTest::loadingKeepsEveryByte()
{
    QFETCH(QByteArray, bytes);
    // An unedited document's toBytes is compared byte for byte with what was loaded.
    QUILLBY_COMPARE_BYTES(IniDocument::fromBytes(bytes).toBytes(), bytes);
}

void IniDocumentTest::writeChangesOnlyItsLine_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<Write>("write");
    QTest::addColumn<QString>("expected");

    // Rows name an input fixture and the fixture holding the expected bytes after the one write.
    const auto row = [](const char* name, const char* input, Write write, const char* expected) {
        QTest::newRow(name) << QString::fromLatin1(input) << write << QString::fromLatin1(expected);
    };
    const auto w = [](const char* section, const char* key, const char* value) {
        return Write{QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(value)};
    };
    row("crlf, replace keeps the spacing", "crlf.ini", w("GENERAL", "Title ", "Fenster"), "crlf-replace.expected.ini");
    row("crlf, fill an empty value", "crlf.ini", w("General", "Cancel", "Abbrechen"), "crlf-empty-value.expected.ini");
    row("crlf, new key after the last key line", "crlf.ini", w("General", "Help", "Hilfe"),
        "crlf-new-key.expected.ini");
    row("crlf, new section at the end", "crlf.ini", w("Menus", "File", "Datei"), "crlf-new-section.expected.ini");
    row("lf, new key", "lf.ini", w("Buttons", "Apply", "Anwenden"), "lf-new-key.expected.ini");
    row("lf, new section", "lf.ini", w("Menus", "File", "Datei"), "lf-new-section.expected.ini");
    row("lone cr, replace", "cr.ini", w("Buttons", "OK", "Einverstanden"), "cr-replace.expected.ini");
    row("lone cr, new section", "cr.ini", w("Menus", "File", "Datei"), "cr-new-section.expected.ini");
    // The file mixes line ends; the new key line takes the ending of its neighbour rather than one
    // fixed style.
    row("mixed line ends, new key takes its neighbour's", "mixed-line-ends.ini", w("General", "New", "b"),
        "mixed-line-ends-new-key.expected.ini");
    row("utf-8 bom, replace", "utf8-bom.ini", w("General", "Close", "Закрыть"), "utf8-bom-replace.expected.ini");
    row("utf-16 le, replace", "utf16le.ini", w("general", "title", "Главное окно"), "utf16le-replace.expected.ini");
    row("utf-16 le, new key", "utf16le.ini", w("Buttons", "Cancel", "Отмена"), "utf16le-new-key.expected.ini");
    row("utf-16 be, replace", "utf16be.ini", w("General", "Title", "Главное окно"), "utf16be-replace.expected.ini");
    row("utf-16 le without bom, replace", "utf16le-no-bom.ini", w("general", "title", "Главное окно"),
        "utf16le-no-bom-replace.expected.ini");
    row("utf-16 le without bom, new key", "utf16le-no-bom.ini", w("Buttons", "Cancel", "Отмена"),
        "utf16le-no-bom-new-key.expected.ini");
    row("utf-16 be without bom, replace", "utf16be-no-bom.ini", w("General", "Title", "Главное окно"),
        "utf16be-no-bom-replace.expected.ini");
    // The value holds ß and curly quotes, all of which Windows-1252 can hold, so the write is
    // accepted.
    row("windows-1252, replace", "windows-1252.ini", w("général", "Fermer", "Schließen “jetzt”"),
        "windows-1252-replace.expected.ini");
    row("windows-1252, new key", "windows-1252.ini", w("Général", "État", "Prêt"), "windows-1252-new-key.expected.ini");
    row("no final newline, replace", "no-final-newline.ini", w("General", "Title", "Haupt"),
        "no-final-newline-replace.expected.ini");
    row("no final newline, new key", "no-final-newline.ini", w("General", "Help", "Hilfe"),
        "no-final-newline-new-key.expected.ini");
    row("no final newline, new section", "no-final-newline.ini", w("Menus", "File", "Datei"),
        "no-final-newline-new-section.expected.ini");
    // The fixture repeats sections and keys; the write goes to the first key of the first section,
    // the one a lookup finds.
    row("duplicates, first key of first section", "duplicates.ini", w("general", "A", "one"),
        "duplicates-replace.expected.ini");
    row("duplicates, new key goes to the first section", "duplicates.ini", w("General", "b", "two"),
        "duplicates-new-key.expected.ini");
    row("comment-like key line", "comments.ini", w("General", "; note", "changed"), "comments-replace.expected.ini");
    row("quotes are written as given", "comments.ini", w("General", "Name", "\"New\""), "comments-quoted.expected.ini");
    row("new key after the last key line, before other lines", "comments.ini", w("General", "Size", "10"),
        "comments-new-key.expected.ini");
    row("lines before the first section stay", "before-first-section.ini", w("General", "Title", "Changed"),
        "before-first-section-replace.expected.ini");
    row("spaces around the value stay", "spacing.ini", w("General", "Title", "Fenster"),
        "spacing-replace.expected.ini");
    // A blank value keeps the spaces after =, and the new text follows them.
    row("a blank value is filled after its spaces", "spacing.ini", w("General", "Blank", "Leer"),
        "spacing-fill.expected.ini");
    row("an empty value can be written", "spacing.ini", w("General", "Title", ""), "spacing-clear.expected.ini");
    row("blanks after ], replace", "blanks-after-section.ini", w("General", "Title", "Fenster"),
        "blanks-after-section-replace.expected.ini");
    row("blanks after ], new key", "blanks-after-section.ini", w("BUTTONS", "Cancel", "Abbrechen"),
        "blanks-after-section-new-key.expected.ini");
}

void IniDocumentTest::writeChangesOnlyItsLine()
{
    QFETCH(QString, input);
    QFETCH(Write, write);
    QFETCH(QString, expected);
    // Read first so a missing expected fixture stops the test before any write.
    const QByteArray expectedBytes = fixture(expected);

    IniDocument document = IniDocument::fromBytes(fixture(input));
    // The encoding found on load must survive the write.
    const TextEncoding encoding = document.encoding();
    const Result result = document.setValue(write.section, write.key, write.value);
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QUILLBY_COMPARE_BYTES(document.toBytes(), expectedBytes);
    QCOMPARE(document.encoding(), encoding);
    QCOMPARE(document.value(write.section, write.key), write.value);
    // The expected fixture must itself read back the written value, so fixtures cannot drift from
    // the lookup rules.
    QCOMPARE(IniDocument::fromBytes(expectedBytes).value(write.section, write.key), write.value);

    // The same write through the file gives the same bytes.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.ini"));
    QVERIFY(test::writeBytes(path, fixture(input)));
    const Result written = WriteProfileValue(path, write.section, write.key, write.value);
    QVERIFY2(written.ok(), qPrintable(written.error()));
    QUILLBY_COMPARE_BYTES(test::readBytes(path), expectedBytes);
    // The default "<default>" would show if the key were not found.
    QCOMPARE(ReadProfileValue(path, write.section, write.key, QStringLiteral("<default>")), write.value);
}

void IniDocumentTest::batchGivesTheBytesOfKeyByKey_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("new file") << QByteArray();
    QTest::newRow("crlf") << fixture(QStringLiteral("crlf.ini"));
    QTest::newRow("lone cr") << fixture(QStringLiteral("cr.ini"));
    QTest::newRow("no final newline") << fixture(QStringLiteral("no-final-newline.ini"));
    QTest::newRow("duplicates") << fixture(QStringLiteral("duplicates.ini"));
    QTest::newRow("utf-16 le") << fixture(QStringLiteral("utf16le.ini"));
    QTest::newRow("windows-1252") << fixture(QStringLiteral("windows-1252.ini"));
    // The only accented byte sits in S/b, which the second write replaces with "plain", turning
    // the file to ASCII; later writes must then encode alike both ways.
    QTest::newRow("windows-1252 that turns ascii") << QByteArray("[S]\r\nb=\xe9\r\n");
}

void IniDocumentTest::batchGivesTheBytesOfKeyByKey()
{
    QFETCH(QByteArray, bytes);
    // The writes mix existing and new sections, names in other cases, repeated keys and a cleared
    // value, so the batch passes through each way setValue can place a line.
    const QList<Write> writes = {
        {QStringLiteral("General"), QStringLiteral("Title"), QStringLiteral("first")},
        {QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("plain")},
        {QStringLiteral("New"), QStringLiteral("one"), QStringLiteral("1")},
        {QStringLiteral("general"), QStringLiteral("Added"), QStringLiteral("2")},
        {QStringLiteral("NEW"), QStringLiteral("two"), QStringLiteral("Prêt")},
        {QStringLiteral("General"), QStringLiteral("TITLE"), QStringLiteral("second")},
        {QStringLiteral("Buttons"), QStringLiteral("OK"), QString()},
        {QStringLiteral("New"), QStringLiteral("one"), QStringLiteral("again")},
    };

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.ini"));
    // With no bytes no file is made, so WriteProfileValue must create it.
    if (!bytes.isEmpty())
        QVERIFY(test::writeBytes(path, bytes));
    IniDocument batch = IniDocument::fromBytes(bytes);
    for (const Write& write : writes) {
        const Result inBatch = batch.setValue(write.section, write.key, write.value);
        const Result alone = WriteProfileValue(path, write.section, write.key, write.value);
        // A write refused in the batch must be refused alone too, and the reverse.
        QCOMPARE(inBatch.ok(), alone.ok());
    }
    // After all writes, the batch document and the file written key by key hold the same bytes.
    QUILLBY_COMPARE_BYTES(batch.toBytes(), test::readBytes(path));
    for (const Write& write : writes)
        QCOMPARE(batch.value(write.section, write.key),
                 ReadProfileValue(path, write.section, write.key, QStringLiteral("<default>")));
}

void IniDocumentTest::refusedWriteChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Write>("write");
    QTest::addColumn<QString>("reason");

    const QByteArray crlf = fixture(QStringLiteral("crlf.ini"));
    const QByteArray cp1252 = fixture(QStringLiteral("windows-1252.ini"));
    // A value may hold no line break of any kind.
    QTest::newRow("line feed in a value")
        << crlf << Write{QStringLiteral("General"), QStringLiteral("Title"), QStringLiteral("a\nb")}
        << QStringLiteral("line break");
    QTest::newRow("carriage return in a value")
        << crlf << Write{QStringLiteral("General"), QStringLiteral("Title"), QStringLiteral("a\rb")}
        << QStringLiteral("line break");
    QTest::newRow("line break in a new key")
        << crlf << Write{QStringLiteral("General"), QStringLiteral("a\r\nb"), QStringLiteral("v")}
        << QStringLiteral("line break");
    QTest::newRow("line break in a new section")
        << crlf << Write{QStringLiteral("New\nSection"), QStringLiteral("k"), QStringLiteral("v")}
        << QStringLiteral("line break");
    // A new key may not hold =, since on reload the value would start there.
    QTest::newRow("= in a new key") << crlf << Write{QStringLiteral("General"), QStringLiteral("a=b"), QString()}
                                    << QStringLiteral("\"=\"");
    // A new key line starting with [ would read back as a section header.
    QTest::newRow("[ opening a new key") << crlf << Write{QStringLiteral("General"), QStringLiteral("[a"), QString()}
                                         << QStringLiteral("\"[\"");
    // The error quotes the character and its code point.
    QTest::newRow("cyrillic into windows-1252")
        << cp1252 << Write{QStringLiteral("Général"), QStringLiteral("Titre"), QStringLiteral("Окно")}
        << QStringLiteral("\"О\" (U+041E), which a Windows-1252 file cannot hold");
    QTest::newRow("emoji into a windows-1252 section name")
        << cp1252 << Write{QStringLiteral("\U0001F600"), QStringLiteral("k"), QStringLiteral("v")}
        << QStringLiteral("(U+1F600)");
    QTest::newRow("unpaired surrogate into utf-8")
        << crlf << Write{QStringLiteral("General"), QStringLiteral("Title"), QString(QChar(0xD800))}
        << QStringLiteral("unpaired surrogate");
    // The file loads with NUL bytes that are no UTF-16, and any write to it is refused.
    QTest::newRow("file holding nul bytes that are no utf-16")
        << QByteArray("[S]\r\nk=a\0b\r\n", 11) << Write{QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("c")}
        << QStringLiteral("NUL bytes");
    QTest::newRow("nul character into a utf-8 file")
        << crlf << Write{QStringLiteral("General"), QStringLiteral("Title"), QStringLiteral("a") + QChar(0)}
        << QStringLiteral("(U+0000)");
    // a= holds valid UTF-8 and b= a lone byte, so the file loads as Windows-1252; writing e to b
    // would leave only valid UTF-8, which a reload would read as UTF-8, turning a's value into
    // another text.
    QTest::newRow("windows-1252 file that would read as utf-8")
        << QByteArray("[S]\r\na=\xc3\xa9\r\nb=\xe9\r\n")
        << Write{QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("e")} << QStringLiteral("UTF-8");
}

void IniDocumentTest::refusedWriteChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Write, write);
    QFETCH(QString, reason);

    IniDocument document = IniDocument::fromBytes(bytes);
    const Result result = document.setValue(write.section, write.key, write.value);
    QVERIFY(!result.ok());
    QVERIFY2(result.error().contains(reason), qPrintable(result.error()));
    // A refused write leaves the document's bytes as loaded.
    QUILLBY_COMPARE_BYTES(document.toBytes(), bytes);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.ini"));
    QVERIFY(test::writeBytes(path, bytes));
    const Result written = WriteProfileValue(path, write.section, write.key, write.value);
    QVERIFY(!written.ok());
    // Through a file the error also names the path in native separators, and the file keeps its
    // bytes.
    QVERIFY2(written.error().contains(QDir::toNativeSeparators(path)), qPrintable(written.error()));
    QVERIFY2(written.error().contains(reason), qPrintable(written.error()));
    QUILLBY_COMPARE_BYTES(test::readBytes(path), bytes);
}

void IniDocumentTest::acceptedUnusualWrites_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Write>("write");
    QTest::addColumn<QByteArray>("expected");

    // Lookups trim " [a" to "[a", so the existing line is found and only its value changes, though
    // a new key "[a" would be refused.
    QTest::newRow("existing key whose name starts with [ after its spaces")
        << QByteArray("[S]\r\n [a=1\r\n") << Write{QStringLiteral("S"), QStringLiteral("[a"), QStringLiteral("2")}
        << QByteArray("[S]\r\n [a=2\r\n");
    // A new key is written with its name exactly as given, trailing space included; lookups still
    // find it by trimming.
    QTest::newRow("new key keeps the spaces it is given")
        << QByteArray("[S]\r\n") << Write{QStringLiteral("S"), QStringLiteral("Title "), QStringLiteral("x")}
        << QByteArray("[S]\r\nTitle =x\r\n");
    // Only a key beginning with [ is refused; the leading space keeps the line from opening a
    // section.
    QTest::newRow("new key with a leading space and [")
        << QByteArray("[S]\r\n") << Write{QStringLiteral("S"), QStringLiteral(" [a"), QStringLiteral("x")}
        << QByteArray("[S]\r\n [a=x\r\n");
    // Everything after the first = is value, so = and [ there are harmless.
    QTest::newRow("value holding = and [")
        << QByteArray("[S]\r\nk=v\r\n") << Write{QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("[a]=b")}
        << QByteArray("[S]\r\nk=[a]=b\r\n");
    // The header "[a]b]" reads back as a]b, since the name is the line less its first and last
    // character.
    QTest::newRow("section name holding ]")
        << QByteArray() << Write{QStringLiteral("a]b"), QStringLiteral("k"), QStringLiteral("v")}
        << QByteArray("[a]b]\r\nk=v\r\n");
    // "x" lies before any section and has no line end; CRLF is added after it and before the new
    // section, and the new last line gets none, like the file's.
    QTest::newRow("empty section and key names")
        << QByteArray("x") << Write{QString(), QString(), QStringLiteral("v")} << QByteArray("x\r\n[]\r\n=v");
    // A file holding only a BOM is UTF-8 with a mark, so é is written as two UTF-8 bytes after it.
    QTest::newRow("file holding only a bom")
        << QByteArray("\xef\xbb\xbf") << Write{QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("é")}
        << QByteArray("\xef\xbb\xbf[S]\r\nk=\xc3\xa9\r\n");
}

void IniDocumentTest::acceptedUnusualWrites()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Write, write);
    QFETCH(QByteArray, expected);

    IniDocument document = IniDocument::fromBytes(bytes);
    const Result result = document.setValue(write.section, write.key, write.value);
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QUILLBY_COMPARE_BYTES(document.toBytes(), expected);
    QCOMPARE(IniDocument::fromBytes(expected).value(write.section, write.key), write.value);
}

void IniDocumentTest::newDocumentFollowsTheOrderOfWrites()
{
    IniDocument document;
    // A default document is UTF-8 and, as the bytes below show, writes CRLF line ends with no BOM.
    QCOMPARE(document.encoding(), TextEncoding::Utf8);
    QVERIFY(document.setValue(QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("1")));
    QVERIFY(document.setValue(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("2")));
    QVERIFY(document.setValue(QStringLiteral("T"), QStringLiteral("c"), QStringLiteral("Ж")));
    // Keys and sections appear in the order they were written, not sorted: b comes before a.
    QUILLBY_COMPARE_BYTES(document.toBytes(), QByteArray("[S]\r\nb=1\r\na=2\r\n[T]\r\nc=\xd0\x96\r\n"));
}

void IniDocumentTest::emptyLikeWritesInTheModelsStyle_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("expected");

    // One text is written in every style, with é as the accent that shows each encoding.
    const QString text = QStringLiteral("[S]\r\na=plain\r\nb=\u00e9\r\n[T]\r\nc=x\r\n");
    const auto utf16 = [&](TextEncoding encoding, QByteArray bom) {
        return bom + TextCodec::encode(text, encoding).value();
    };
    QTest::newRow("no file") << QByteArray() << text.toUtf8();
    // Only the model's style is kept, not its lines: here UTF-8 without a BOM, with LF.
    QTest::newRow("utf-8, lf") << QByteArray("; x\n[Old]\nk=v\n") << text.toUtf8().replace("\r\n", "\n");
    QTest::newRow("utf-8, lone cr") << QByteArray("[Old]\rk=v\r") << text.toUtf8().replace("\r\n", "\r");
    // The first line ends in CRLF yet LF is used, so the style is not taken from the first line
    // alone.
    QTest::newRow("utf-8, mostly lf") << QByteArray("[Old]\r\nk=v\nl=w\n") << text.toUtf8().replace("\r\n", "\n");
    QTest::newRow("utf-8 with bom") << QByteArray("\xef\xbb\xbf[Old]\r\n") << "\xef\xbb\xbf" + text.toUtf8();
    QTest::newRow("windows-1252") << QByteArray("[Old]\r\nk=\xe9\r\n") << windows1252(text);
    QTest::newRow("utf-16 le") << utf16le(QStringLiteral("[Old]\r\n")) << utf16(TextEncoding::Utf16LE, "\xff\xfe");
    // UTF-16 BE with a BOM and a stray last byte; the result keeps the mark but not the byte.
    QTest::newRow("utf-16 be, odd byte") << QByteArray::fromHex("feff005b004f005d000d000a21")
                                         << utf16(TextEncoding::Utf16BE, "\xfe\xff");
}

void IniDocumentTest::emptyLikeWritesInTheModelsStyle()
{
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, expected);
    // ASCII first: a Windows-1252 rebuild must not turn to UTF-8 before its first accent.
    IniDocument document = IniDocument::emptyLike(IniDocument::fromBytes(model));
    // Before any write the document holds only the byte order mark of its encoding, or nothing.
    QVERIFY(document.toBytes() == expected.left(TextCodec::bomLength(TextCodec::detect(expected))));
    QVERIFY(document.setValue(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("plain")));
    QVERIFY(document.setValue(QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("\u00e9")));
    QVERIFY(document.setValue(QStringLiteral("T"), QStringLiteral("c"), QStringLiteral("x")));
    QUILLBY_COMPARE_BYTES(document.toBytes(), expected);
    // Reading back with differently cased names finds é, so the rebuilt bytes load in the right
    // encoding.
    QCOMPARE(IniDocument::fromBytes(document.toBytes()).value(u"s", u"B"), QStringLiteral("\u00e9"));
}

void IniDocumentTest::windows1252FileThatBecomesAsciiReadsAsUtf8()
{
    // Once the last accented byte is gone the file is plain ASCII, which loads as UTF-8; the
    // document must carry on as a fresh load would, or a batch would differ from key by key.
    IniDocument document = IniDocument::fromBytes(QByteArray("[S]\r\nb=\xe9\r\n"));
    QCOMPARE(document.encoding(), TextEncoding::Windows1252);
    // Replacing the only byte above ASCII leaves the bytes plain ASCII.
    QVERIFY(document.setValue(QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("e")));
    QCOMPARE(document.encoding(), TextEncoding::Utf8);
    QVERIFY(document.setValue(QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("é")));
    // The é now goes in as UTF-8, as it would after a fresh load of the ASCII file.
    QUILLBY_COMPARE_BYTES(document.toBytes(), QByteArray("[S]\r\nb=\xc3\xa9\r\n"));
}

void IniDocumentTest::copiesAreIndependent()
{
    const IniDocument original = IniDocument::fromBytes(QByteArray("[S]\r\nk=v\r\n"));
    IniDocument copy = original;
    // Writing to the copy must not reach the original.
    QVERIFY(copy.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("w")));
    QCOMPARE(original.value(u"S", u"k"), QStringLiteral("v"));
    QCOMPARE(copy.value(u"S", u"k"), QStringLiteral("w"));
    // The moved-to document keeps the copy's edited value.
    IniDocument moved = std::move(copy);
    QCOMPARE(moved.value(u"S", u"k"), QStringLiteral("w"));
}

void IniDocumentTest::loadReportsMissingFilesAndFolders()
{
    QTemporaryDir dir;
    IniDocument document = IniDocument::fromBytes(QByteArray("[S]\r\nk=v\r\n"));
    bool existed = true;
    // A missing file is no error: existed turns false and the document becomes empty, its earlier
    // content dropped.
    QVERIFY(IniDocument::load(dir.filePath(QStringLiteral("missing.ini")), document, &existed));
    QVERIFY(!existed);
    QVERIFY(document.toBytes().isEmpty());

    // A folder at the path is an error that names the path.
    const Result folder = IniDocument::load(dir.path(), document, &existed);
    QVERIFY(!folder.ok());
    QVERIFY2(folder.error().contains(QDir::toNativeSeparators(dir.path())), qPrintable(folder.error()));
}

QTEST_APPLESS_MAIN(IniDocumentTest)
#include "tst_inidocument.moc"
