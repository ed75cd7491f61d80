#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <type_traits>

namespace quillby {

// How a file's bytes map to text. Detected once per file and kept for every write to it.
enum class TextEncoding
{
    Utf8,         // valid UTF-8 (plain ASCII included), no BOM
    Utf8Bom,      // UTF-8 with its byte-order mark
    Utf16LE,      // with BOM
    Utf16BE,      // with BOM
    Windows1252,  // anything else
    Utf16LENoBom, // recognised by the NUL bytes of its first line, and written without a BOM
    Utf16BENoBom,
};

namespace TextCodec {

// BOM first; then UTF-16 without BOM, told by the NUL bytes of the first line, where an INI
// text holds ASCII; otherwise valid UTF-8; otherwise Windows-1252. Text with NUL bytes in
// neither pattern (UTF-32, binary) is taken for 8-bit text. No write of a key changes the
// first line, so a file keeps its encoding.
TextEncoding detect(const QByteArray& bytes);

bool isUtf16(TextEncoding encoding);
bool isLittleEndian(TextEncoding encoding); // of the UTF-16 encodings

// Length of the byte-order mark the encoding starts a file with (0 when it has none).
qsizetype bomLength(TextEncoding encoding);
QByteArray bom(TextEncoding encoding);

// Decodes bytes that follow the BOM (the BOM itself must not be passed). Windows-1252 and
// UTF-16 decode every byte reversibly (UTF-16 keeps unpaired surrogates and ignores an odd
// last byte); invalid UTF-8 gives U+FFFD.
QString decode(QByteArrayView bytes, TextEncoding encoding);

// Encodes text without a BOM; nullopt when the encoding cannot represent the text.
// Unpaired surrogates are no text, and no encoding takes them. The 8-bit encodings take no
// NUL either: a file with NUL bytes would read as UTF-16 or as no text at all.
std::optional<QByteArray> encode(QStringView text, TextEncoding encoding);

// Index of the first character that encode() would refuse, or -1 when it takes them all.
qsizetype firstUnencodable(QStringView text, TextEncoding encoding);

// Detects and decodes a whole file's bytes, BOM stripped.
QString decodeFile(const QByteArray& bytes, TextEncoding* detected = nullptr);

// Splits text into lines. CR LF, a lone LF and a lone CR each end a line and are not part
// of it. Text that ends with a line break gives no empty last line; empty text gives none.
QList<QStringView> splitLines(QStringView text);

// Calls take(line) for each line of text, split as splitLines() does, without a list. The
// text may also be the bytes of an 8-bit or UTF-8 file (a QByteArrayView), whose line ends
// are the same single bytes.
namespace detail {
constexpr char16_t lineUnit(QChar c)
{
    return c.unicode();
}
constexpr char16_t lineUnit(char c)
{
    return char16_t(static_cast<unsigned char>(c));
}
} // namespace detail

template<typename View, typename Take>
void forEachLine(View text, Take&& take)
{
    static_assert(std::is_same_v<View, QStringView> || std::is_same_v<View, QByteArrayView>, "a view, not a copy");
    qsizetype start = 0;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        const char16_t c = detail::lineUnit(text[i]);
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        take(text.sliced(start, i - start));
        i += (c == u'\r' && i + 1 < size && detail::lineUnit(text[i + 1]) == u'\n') ? 2 : 1;
        start = i;
    }
    if (start < size)
        take(text.sliced(start));
}

QString encodingName(TextEncoding encoding);

} // namespace TextCodec
} // namespace quillby
