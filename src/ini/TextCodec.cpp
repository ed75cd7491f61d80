#include "ini/TextCodec.h"

#include <QChar>

#include <algorithm>
#include <cstring>

namespace quillby::TextCodec {

namespace {

// Characters of the bytes 0x80 to 0x9F. The five bytes the code page leaves undefined map
// to the control characters of the same number, so that every byte survives a round trip.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const char kUtf8Bom[] = "\xEF\xBB\xBF";
const char kUtf16LEBom[] = "\xFF\xFE";
const char kUtf16BEBom[] = "\xFE\xFF";

int windows1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kWindows1252High[i] == c)
            return 0x80 + i;
    }
    return -1;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes);
    QChar* out = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = out[i].unicode();
        if (c >= 0x80 && c < 0xA0)
            out[i] = QChar(kWindows1252High[c - 0x80]);
    }
    return text;
}

QString decodeUtf16(QByteArrayView bytes, bool littleEndian)
{
    // Units are copied as they are, unpaired surrogates included, so that nothing is replaced.
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    QChar* out = text.data();
    const auto* in = reinterpret_cast<const uchar*>(bytes.data());
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t lo = in[2 * i];
        const char16_t hi = in[2 * i + 1];
        out[i] = QChar(littleEndian ? char16_t(lo | (hi << 8)) : char16_t((lo << 8) | hi));
    }
    return text;
}

QByteArray encodeUtf16(QStringView text, bool littleEndian)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    char* out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        out[2 * i] = char(littleEndian ? c & 0xFF : c >> 8);
        out[2 * i + 1] = char(littleEndian ? c >> 8 : c & 0xFF);
    }
    return bytes;
}

// BOM-less UTF-16 is told by the bytes before the first CR or LF byte (at most 512): they lie
// within the first line whatever the encoding, and no write of a key changes that line. An
// INI text starts with ASCII ("[", a name, "]", the line end): in little-endian text those
// units have a nonzero low byte and a zero high byte, in big-endian text the other way round.
std::optional<TextEncoding> bomlessUtf16(QByteArrayView bytes)
{
    const auto* in = reinterpret_cast<const uchar*>(bytes.data());
    qsizetype end = std::min<qsizetype>(bytes.size(), 512);
    for (qsizetype i = 0; i < end; ++i) {
        if (in[i] == '\r' || in[i] == '\n') {
            end = std::min<qsizetype>(bytes.size(), (i | 1) + 1); // with the rest of its unit
            break;
        }
    }
    const qsizetype units = end / 2;
    // Units that look ASCII in one byte order, and units that rule it out (NUL units too:
    // UTF-32 text is no UTF-16).
    qsizetype asciiLE = 0;
    qsizetype againstLE = 0;
    qsizetype asciiBE = 0;
    qsizetype againstBE = 0;
    for (qsizetype i = 0; i < units; ++i) {
        const uchar first = in[2 * i];
        const uchar second = in[2 * i + 1];
        asciiLE += first != 0 && second == 0;
        againstLE += first == 0;
        asciiBE += first == 0 && second != 0;
        againstBE += second == 0;
    }
    if (asciiLE > againstLE && asciiLE * 4 >= units)
        return TextEncoding::Utf16LENoBom;
    if (asciiBE > againstBE && asciiBE * 4 >= units)
        return TextEncoding::Utf16BENoBom;
    return std::nullopt;
}

} // namespace

TextEncoding detect(const QByteArray& bytes)
{
    if (bytes.startsWith(kUtf8Bom))
        return TextEncoding::Utf8Bom;
    if (bytes.startsWith(kUtf16LEBom))
        return TextEncoding::Utf16LE;
    if (bytes.startsWith(kUtf16BEBom))
        return TextEncoding::Utf16BE;
    if (const std::optional<TextEncoding> wide = bomlessUtf16(bytes))
        return *wide;
    return QByteArrayView(bytes).isValidUtf8() ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

bool isUtf16(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
    case TextEncoding::Utf16LENoBom:
    case TextEncoding::Utf16BENoBom:
        return true;
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
    case TextEncoding::Windows1252:
        break;
    }
    return false;
}

bool isLittleEndian(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16LENoBom;
}

qsizetype bomLength(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return 3;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return 2;
    case TextEncoding::Utf8:
    case TextEncoding::Windows1252:
    case TextEncoding::Utf16LENoBom:
    case TextEncoding::Utf16BENoBom:
        break;
    }
    return 0;
}

QByteArray bom(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QByteArray(kUtf8Bom);
    case TextEncoding::Utf16LE:
        return QByteArray(kUtf16LEBom);
    case TextEncoding::Utf16BE:
        return QByteArray(kUtf16BEBom);
    case TextEncoding::Utf8:
    case TextEncoding::Windows1252:
    case TextEncoding::Utf16LENoBom:
    case TextEncoding::Utf16BENoBom:
        break;
    }
    return {};
}

QString decode(QByteArrayView bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom: {
        // QString::fromUtf8 drops a leading U+FEFF; here it is text and must stay.
        qsizetype marks = 0;
        while (bytes.sliced(marks * 3).startsWith(QByteArrayView(kUtf8Bom)))
            ++marks;
        if (marks == 0)
            return QString::fromUtf8(bytes);
        return QString(marks, QChar(QChar::ByteOrderMark)) + QString::fromUtf8(bytes.sliced(marks * 3));
    }
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16LENoBom:
        return decodeUtf16(bytes, true);
    case TextEncoding::Utf16BE:
    case TextEncoding::Utf16BENoBom:
        return decodeUtf16(bytes, false);
    case TextEncoding::Windows1252:
        return decodeWindows1252(bytes);
    }
    return {};
}

qsizetype firstUnencodable(QStringView text, TextEncoding encoding)
{
    const bool wide = isUtf16(encoding);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // ASCII other than NUL, most of any text, fits every encoding: four units at a time
        // while every unit is 1 to 0x7F (a NUL borrows, anything higher sets a high bit).
        while (i + 4 <= text.size()) {
            quint64 units;
            std::memcpy(&units, text.data() + i, sizeof units);
            if (((units - 0x0001000100010001ULL) | units) & 0xFF80FF80FF80FF80ULL)
                break;
            i += 4;
        }
        if (i == text.size())
            break;
        if (text[i].unicode() - 1U < 0x7FU)
            continue;
        const QChar c = text[i];
        if (c.isNull() && !wide)
            return i;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (encoding == TextEncoding::Windows1252)
                return i;
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return i;
        if (encoding == TextEncoding::Windows1252 && windows1252Byte(c.unicode()) < 0)
            return i;
    }
    return -1;
}

std::optional<QByteArray> encode(QStringView text, TextEncoding encoding)
{
    if (firstUnencodable(text, encoding) >= 0)
        return std::nullopt;
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
        return text.toUtf8();
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16LENoBom:
        return encodeUtf16(text, true);
    case TextEncoding::Utf16BE:
    case TextEncoding::Utf16BENoBom:
        return encodeUtf16(text, false);
    case TextEncoding::Windows1252: {
        QByteArray bytes(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            bytes[i] = char(windows1252Byte(text[i].unicode()));
        return bytes;
    }
    }
    return std::nullopt;
}

QString decodeFile(const QByteArray& bytes, TextEncoding* detected)
{
    const TextEncoding encoding = detect(bytes);
    if (detected)
        *detected = encoding;
    return decode(QByteArrayView(bytes).sliced(bomLength(encoding)), encoding);
}

QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> lines;
    forEachLine(text, [&lines](QStringView line) { lines.append(line); });
    return lines;
}

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TextEncoding::Utf8Bom:
        return QStringLiteral("UTF-8 with BOM");
    case TextEncoding::Utf16LE:
        return QStringLiteral("UTF-16 LE");
    case TextEncoding::Utf16BE:
        return QStringLiteral("UTF-16 BE");
    case TextEncoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case TextEncoding::Utf16LENoBom:
        return QStringLiteral("UTF-16 LE without BOM");
    case TextEncoding::Utf16BENoBom:
        return QStringLiteral("UTF-16 BE without BOM");
    }
    return {};
}

} // namespace quillby::TextCodec
