#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace quillby {

// How a file's bytes map to text. Detected once per file and kept for every write to it.
enum class TextEncoding
{
    Utf8,        // valid UTF-8 (plain ASCII included), no BOM
    Utf8Bom,     // UTF-8 with its byte-order mark
    Utf16LE,     // with BOM
    Utf16BE,     // with BOM
    Windows1252, // anything else
};

namespace TextCodec {

// BOM first; otherwise valid UTF-8; otherwise Windows-1252.
TextEncoding detect(const QByteArray& bytes);

// Length of the byte-order mark the encoding starts a file with (0 when it has none).
qsizetype bomLength(TextEncoding encoding);
QByteArray bom(TextEncoding encoding);

// Decodes bytes that follow the BOM (the BOM itself must not be passed). Windows-1252 and
// UTF-16 decode every byte reversibly (UTF-16 keeps unpaired surrogates and ignores an odd
// last byte); invalid UTF-8 gives U+FFFD.
QString decode(QByteArrayView bytes, TextEncoding encoding);

// Encodes text without a BOM; nullopt when the encoding cannot represent the text.
// Unpaired surrogates are no text, and no encoding takes them.
std::optional<QByteArray> encode(QStringView text, TextEncoding encoding);

// Index of the first character that encode() would refuse, or -1 when it takes them all.
qsizetype firstUnencodable(QStringView text, TextEncoding encoding);

// Detects and decodes a whole file's bytes, BOM stripped.
QString decodeFile(const QByteArray& bytes, TextEncoding* detected = nullptr);

// Splits text into lines. CR LF, a lone LF and a lone CR each end a line and are not part
// of it. Text that ends with a line break gives no empty last line; empty text gives none.
QList<QStringView> splitLines(QStringView text);

QString encodingName(TextEncoding encoding);

} // namespace TextCodec
} // namespace quillby
