// Builds a file in one of the encodings a translator meets (UTF-16 without BOM, Windows-1252,
// UTF-8 with BOM and the rest) from arbitrary text, and checks:
// - the encoding is recognised wherever the file gives enough to recognise it by;
// - a write keeps the encoding and the BOM (or its absence), and reads back as written;
// - a refused write changes nothing, and an 8-bit file with NUL bytes refuses every write;
// - the same writes through the profile functions on a real file, which keep the parsed
//   document between calls, give the bytes of a fresh parse each time, also when another
//   program has put an earlier state of the file back in between.
// The whole input is the text, as UTF-8; the encoding and the writes are drawn from its end.

#include "ini/IniDocument.h"
#include "ini/ProfileAccess.h"
#include "ini/TextCodec.h"

#include "FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace quillby;
using fuzz::trimSpaces;

namespace {

constexpr TextEncoding kEncodings[] = {
    TextEncoding::Utf16LENoBom, TextEncoding::Utf16BENoBom, TextEncoding::Windows1252, TextEncoding::Utf8Bom,
    TextEncoding::Utf16LE,      TextEncoding::Utf16BE,      TextEncoding::Utf8,
};

bool startsWithAnyBom(const QByteArray& bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

// The text made fit for the encoding: what it cannot hold becomes "?".
QString fitted(const QString& text, TextEncoding encoding)
{
    QString out = text;
    for (;;) {
        const qsizetype bad = TextCodec::firstUnencodable(out, encoding);
        if (bad < 0)
            return out;
        const bool pair = out[bad].isHighSurrogate() && bad + 1 < out.size() && out[bad + 1].isLowSurrogate();
        out.replace(bad, pair ? 2 : 1, QStringLiteral("?"));
    }
}

// Whether the first line holds only characters whose UTF-16 units have one zero byte in the
// byte order's place: then the file must be recognised as BOM-less UTF-16.
bool firstLineIsNarrow(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n')
            return true;
        if (c.unicode() == 0 || c.unicode() > 0xFF)
            return false;
    }
    return true;
}

void checkDetection(const QByteArray& bytes, const QString& text, TextEncoding intended, TextEncoding detected)
{
    const QString detail =
        TextCodec::encodingName(intended) + QStringLiteral(" read as ") + TextCodec::encodingName(detected);
    switch (intended) {
    case TextEncoding::Utf8Bom:
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        CHECK_SAYING(detected == intended, detail);
        break;
    case TextEncoding::Utf16LENoBom:
    case TextEncoding::Utf16BENoBom:
        if (firstLineIsNarrow(text) && !startsWithAnyBom(bytes))
            CHECK_SAYING(detected == intended, detail);
        break;
    case TextEncoding::Utf8:
    case TextEncoding::Windows1252:
        if (!startsWithAnyBom(bytes)) {
            const bool utf8 = QByteArrayView(bytes).isValidUtf8();
            CHECK_SAYING(detected == (utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252), detail);
        }
        break;
    }
}

QString pickText(FuzzedDataProvider& input, const QStringList& spellings)
{
    // U+040A holds an LF byte in UTF-16; U+4E00 a zero low byte.
    static const char16_t pool[] = {u'a',      u'B',      u'=',      u'[',      u']',      u' ',
                                    u'\t',     u'\r',     u'\n',     u'\u00e9', u'\u00ff', u'\u20ac',
                                    u'\u0416', u'\u040a', u'\u4e00', u'\u0100', u'\u0000', 0xD83D,
                                    0xDE00,    u'\u00fe', u'\u00bb', u'\u0081'};
    const int how = input.ConsumeIntegralInRange<int>(0, 4);
    if (how <= 1 && !spellings.isEmpty()) {
        QString text = spellings[input.ConsumeIntegralInRange<qsizetype>(0, spellings.size() - 1)];
        return how == 1 ? text.toUpper() : text;
    }
    QString text;
    const int length = input.ConsumeIntegralInRange<int>(0, 8);
    for (int i = 0; i < length; ++i)
        text.append(QChar(pool[input.ConsumeIntegralInRange<size_t>(0, std::size(pool) - 1)]));
    return text;
}

struct Spellings
{
    QStringList sections;
    QStringList keys;
};

Spellings spellingsOf(const QString& text)
{
    Spellings found;
    for (const QStringView line : TextCodec::splitLines(text)) {
        if (line.startsWith(u'[')) {
            QStringView name = line.sliced(1);
            if (name.endsWith(u']'))
                name.chop(1);
            found.sections.append(name.toString());
        } else if (const qsizetype eq = line.indexOf(u'='); eq >= 0) {
            found.keys.append(line.first(eq).toString());
        }
    }
    return found;
}

struct Write
{
    QString section;
    QString key;
    QString value;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    FuzzedDataProvider choices(data, size);
    const TextEncoding intended = kEncodings[choices.ConsumeIntegralInRange<size_t>(0, std::size(kEncodings) - 1)];
    const QString text = fitted(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)), intended);
    const QByteArray bytes = TextCodec::bom(intended) + TextCodec::encode(text, intended).value();

    IniDocument batch = IniDocument::fromBytes(bytes);
    CHECK(batch.toBytes() == bytes);
    const TextEncoding detected = batch.encoding();
    checkDetection(bytes, text, intended, detected);
    const bool eightBit = !TextCodec::isUtf16(detected);
    const bool holdsNul = eightBit && bytes.contains('\0');

    const Spellings spellings = spellingsOf(TextCodec::decodeFile(bytes));
    QList<Write> writes;
    const int count = choices.ConsumeIntegralInRange<int>(0, 5);
    for (int i = 0; i < count; ++i) {
        Write write;
        write.section = pickText(choices, spellings.sections);
        write.key = pickText(choices, spellings.keys);
        write.value = pickText(choices, {});
        writes.append(write);

        const QByteArray before = batch.toBytes();
        const TextEncoding encodingBefore = batch.encoding();
        const Result result = batch.setValue(write.section, write.key, write.value);
        const QByteArray after = batch.toBytes();
        if (!result.ok()) {
            CHECK(!result.error().isEmpty());
            CHECK(after == before);
            continue;
        }
        CHECK_SAYING(!holdsNul, QStringLiteral("a write into an 8-bit file with NUL bytes"));
        CHECK(after.startsWith(TextCodec::bom(encodingBefore)));
        const IniDocument reloaded = IniDocument::fromBytes(after);
        // Only a Windows-1252 file that has become plain ASCII may read as UTF-8 from now on.
        const bool settled = encodingBefore == TextEncoding::Windows1252 && batch.encoding() == TextEncoding::Utf8;
        CHECK_SAYING(batch.encoding() == encodingBefore || settled, TextCodec::encodingName(batch.encoding()));
        CHECK_SAYING(reloaded.encoding() == batch.encoding(), TextCodec::encodingName(encodingBefore) +
                                                                  QStringLiteral(" became ") +
                                                                  TextCodec::encodingName(reloaded.encoding()));
        CHECK(reloaded.value(write.section, write.key) == trimSpaces(write.value));
        CHECK(batch.value(write.section, write.key) == trimSpaces(write.value));
    }

    // The same writes on a real file, through the functions the program calls, which keep the
    // parsed document between calls. Now and then another program puts back an earlier state
    // of the file, of the same size or not; each write must then start from what is on disk.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/quillby-fuzz-XXXXXX")
                                                                       : QString());
    const QString path = dir.filePath(QStringLiteral("translation.lng"));
    const auto put = [&](const QByteArray& content) {
        QFile out(path);
        return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(content) == content.size();
    };
    const auto onDisk = [&] {
        QFile in(path);
        CHECK(in.open(QIODevice::ReadOnly));
        return in.readAll();
    };
    if (!put(bytes))
        return 0;
    QByteArray expected = bytes;
    QList<QByteArray> states{bytes};
    for (const Write& write : writes) {
        if (choices.ConsumeBool()) {
            expected = states[choices.ConsumeIntegralInRange<qsizetype>(0, states.size() - 1)];
            if (!put(expected))
                return 0;
        }
        IniDocument fresh = IniDocument::fromBytes(expected);
        const Result freshResult = fresh.setValue(write.section, write.key, write.value);
        const Result result = WriteProfileValue(path, write.section, write.key, write.value);
        CHECK_SAYING(result.ok() == freshResult.ok(), result.error() + freshResult.error());
        if (result.ok())
            expected = fresh.toBytes();
        CHECK(onDisk() == expected);
        states.append(expected);
        CHECK(ReadProfileValue(path, write.section, write.key, QStringLiteral("\u0001default")) ==
              fresh.value(write.section, write.key).value_or(QStringLiteral("\u0001default")));
    }
    return 0;
}
