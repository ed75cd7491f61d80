/*
 * Holds a parsed file either as its raw 8-bit bytes or as decoded UTF-16 units, chosen in
 * fromBytes by the detected encoding. toBytes writes it back so that what no change touched comes
 * out as it went in: the BOM and an odd last byte of a UTF-16 file are kept beside the text. Reads
 * go through value(), and both setters go through write(), which refuses a change that would not
 * read back as written. A document moved from has a null d: it reads as empty UTF-8 and gets a new
 * private part on its next write.
 */
#include "ini/IniDocument.h"

#include "ini/AtomicFile.h"
#include "ini/FileReader.h"
#include "ini/IniText.h"
#include "ini/LiteralLookup.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <type_traits>
#include <variant>

namespace quillby {

using namespace detail;

namespace {

bool hasLineBreak(QStringView text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

class IniDocumentPrivate
{
public:
    // The char form keeps the file's own bytes, BOM included; the char16_t form holds decoded
    // units, with the BOM kept apart in utf16Bom.
    std::variant<IniText<char>, IniText<char16_t>> body;
    QByteArray utf16Bom;     // UTF-16 files only
    QByteArray utf16OddByte; // an odd last byte of a UTF-16 file: no text, but kept
    bool holdsNul = false;   // 8-bit files only: then no text this program can change losslessly
    QString path;            // names the file in messages

    template<typename F>
    decltype(auto) visit(F&& f)
    {
        return std::visit(std::forward<F>(f), body);
    }
};

IniDocument::IniDocument()
    : d(std::make_unique<IniDocumentPrivate>())
{}

// Copying a document moved from (null d) gives an empty private part, so a copy always has one.
IniDocument::IniDocument(const IniDocument& other)
    : d(std::make_unique<IniDocumentPrivate>(other.d ? *other.d : IniDocumentPrivate()))
{}

IniDocument::IniDocument(IniDocument&& other) noexcept = default;

IniDocument& IniDocument::operator=(const IniDocument& other)
{
    // Only skips a needless copy; the new part is built from the old one before d is replaced.
    if (this != &other)
        d = std::make_unique<IniDocumentPrivate>(other.d ? *other.d : IniDocumentPrivate());
    return *this;
}

IniDocument& IniDocument::operator=(IniDocument&& other) noexcept = default;

IniDocument::~IniDocument() = default;

IniDocument IniDocument::fromBytes(const QByteArray& bytes, const QString& path)
{
    IniDocument document;
    IniDocumentPrivate& p = *document.d;
    p.path = path;
    // For an 8-bit file the BOM stays in text and begin points past it, so it is written back
    // exactly as read.
    const TextEncoding encoding = TextCodec::detect(bytes);
    if (TextCodec::isUtf16(encoding)) {
        IniText<char16_t> body;
        body.encoding = encoding;
        const qsizetype bomSize = TextCodec::bomLength(encoding);
        const QByteArrayView rest = QByteArrayView(bytes).sliced(bomSize);
        body.text = TextCodec::decode(rest, encoding);
        p.utf16Bom = bytes.left(bomSize);
        // Example: a 2-byte BOM followed by 7 bytes leaves rest at 7 bytes; the seventh byte is
        // kept here and appended after the text by toBytes.
        if (rest.size() % 2 != 0)
            p.utf16OddByte = rest.sliced(rest.size() - 1).toByteArray();
        body.parse();
        p.body = std::move(body);
    } else {
        IniText<char> body;
        body.encoding = encoding;
        body.text = bytes;
        body.begin = TextCodec::bomLength(encoding);
        body.parse();
        // When set, write() refuses every change, so a file with NUL bytes is never rewritten
        // through setters.
        p.holdsNul = bytes.contains('\0');
        p.body = std::move(body);
    }
    return document;
}

// The copy takes the encoding, BOM and newline style but not the lines, the path, the odd byte or
// the NUL flag; keepEncoding is set on the new body.
IniDocument IniDocument::emptyLike(const IniDocument& model)
{
    IniDocument document;
    if (!model.d)
        return document;
    document.d->utf16Bom = model.d->utf16Bom;
    document.d->body = std::visit(
        [](const auto& from) -> decltype(IniDocumentPrivate::body) {
            std::decay_t<decltype(from)> body;
            body.encoding = from.encoding;
            body.keepEncoding = true;
            // Mirrors fromBytes: the BOM sits in the byte text, and begin points past it.
            if constexpr (std::is_same_v<typename std::decay_t<decltype(from)>::Storage, QByteArray>) {
                body.text = TextCodec::bom(from.encoding);
                body.begin = body.text.size();
            }
            // No line holds it; it only gives the first new line its end, and the lines after
            // it take the end of the line they follow.
            ++body.eolCounts[int(from.newLineStyle())];
            return body;
        },
        model.d->body);
    return document;
}

// The document is replaced only when the read succeeds; a missing file gives the parse of no bytes
// and sets existed to false.
Result IniDocument::load(const QString& path, IniDocument& document, bool* existed)
{
    bool found = false;
    QByteArray bytes;
    if (Result read = FileReader::read(path, bytes, &found); !read)
        return read;
    document = fromBytes(bytes, path);
    if (existed)
        *existed = found;
    return Result::success();
}

TextEncoding IniDocument::encoding() const
{
    if (!d)
        return TextEncoding::Utf8;
    return d->visit([](const auto& body) { return body.encoding; });
}

QByteArray IniDocument::toBytes() const
{
    QByteArray bytes;
    toBytes(bytes);
    return bytes;
}

void IniDocument::toBytes(QByteArray& bytes) const
{
    if (!d) {
        bytes.resize(0);
        return;
    }
    d->visit([&](const auto& body) {
        using Text = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<typename Text::Storage, QByteArray>) {
            body.serializeInto(bytes);
        } else {
            const QString text = body.serialize();
            const qsizetype bomSize = d->utf16Bom.size();
            // Two bytes per unit: 'A' (0x0041) goes out as 41 00 little-endian and as 00 41
            // big-endian.
            bytes.resize(bomSize + text.size() * 2);
            std::copy(d->utf16Bom.cbegin(), d->utf16Bom.cend(), bytes.begin());
            // Units go out as they are; unpaired surrogates in the file survive.
            const bool littleEndian = TextCodec::isLittleEndian(body.encoding);
            char* out = bytes.data() + bomSize;
            for (const QChar c : text) {
                const char16_t u = c.unicode();
                *out++ = char(littleEndian ? u & 0xFF : u >> 8);
                *out++ = char(littleEndian ? u >> 8 : u & 0xFF);
            }
            bytes.append(d->utf16OddByte);
        }
    });
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const
{
    if (!d)
        return std::nullopt;
    return d->visit([&](auto& body) { return body.value(section, key); });
}

Result IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    return write(section, key, value, false);
}

Result IniDocument::setLiteralValue(const QString& section, const QString& key, const QString& value)
{
    return write(section, key, value, true);
}

// A key that already exists has its value replaced in place, and its name is not checked; the name
// rules below apply only when a new line must be written. Every refusal fills refusal.reason,
// which becomes the failure message.
Result IniDocument::write(const QString& section, const QString& key, const QString& value, bool literal)
{
    if (!d)
        d = std::make_unique<IniDocumentPrivate>();
    Refusal refusal;
    const bool ok = d->visit([&](auto& body) {
        // Tested inside the visit, so it is set only for 8-bit bodies, as fromBytes sets it.
        if (d->holdsNul) {
            refusal.reason =
                QCoreApplication::translate("IniDocument",
                                            "the file holds NUL bytes and is not UTF-16, so it is not a text file "
                                            "that can be changed without loss",
                                            "WriteNulFile");
            return false;
        }
        if (hasLineBreak(value)) {
            refusal.reason =
                QCoreApplication::translate("IniDocument", "the value holds a line break", "WriteValueLineBreak");
            return false;
        }
        qsizetype sectionIndex = kNoLine;
        LiteralPlace place;
        // The literal path finds the key as the literal reader sees it and replaces from just
        // after its "=" to the end of the line; the other path asks the body for the key line and
        // its value.
        if (literal) {
            place = findLiteral(body, section, key);
            if (place.keyLine != kNoLine)
                return body.replaceSpan(place.keyLine, body.lines[size_t(place.keyLine)].eq + 1,
                                        body.lines[size_t(place.keyLine)].length, value, &refusal);
        } else {
            const qsizetype id = body.findKeyLine(section, key, &sectionIndex);
            if (id != kNoLine)
                return body.replaceValue(id, value, &refusal);
        }

        // A new line is written for the key, and maybe for the section.
        const bool sectionFound = literal ? place.blockLast != kNoLine : sectionIndex != kNoLine;
        // A section name is checked only when a new section line must be written; an existing
        // section is found by name and never written.
        if (!sectionFound && hasLineBreak(section)) {
            refusal.reason = QCoreApplication::translate("IniDocument", "the section name holds a line break",
                                                         "WriteSectionLineBreak");
            return false;
        }
        if (hasLineBreak(key)) {
            refusal.reason =
                QCoreApplication::translate("IniDocument", "the key name holds a line break", "WriteKeyLineBreak");
            return false;
        }
        // Example: key "a=b" with value "c" would be written as the line a=b=c, whose name does
        // not read back as "a=b".
        if (key.contains(u'=')) {
            refusal.reason = QCoreApplication::translate(
                "IniDocument", "the key name holds \"=\", so it would not read back as the same name",
                "WriteKeyEquals");
            return false;
        }
        if (key.startsWith(u'[')) {
            refusal.reason = QCoreApplication::translate(
                "IniDocument", "the key name starts with \"[\", which would make its line a section line",
                "WriteKeyBracket");
            return false;
        }
        // insertKeyLine gives the new line's index, or kNoLine when it refused.
        if (literal && sectionFound)
            return body.insertKeyLine(place.blockLast, key, value, &refusal) != kNoLine;
        if (sectionFound)
            return body.insertKey(sectionIndex, key, value, &refusal);
        // With no such section, a new section line and the key line follow it.
        return body.appendSection(section, key, value, &refusal);
    });
    if (ok)
        return Result::success();
    // Documents from the default constructor or emptyLike have no path, so the message names no
    // file.
    if (d->path.isEmpty())
        return Result::failure(QCoreApplication::translate(
                                   "IniDocument", "Could not write key \"%1\" of section \"%2\": %3.", "WriteKeyFailed")
                                   .arg(key, section, refusal.reason));
    return Result::failure(QCoreApplication::translate("IniDocument",
                                                       "Could not write key \"%1\" of section \"%2\" to \"%3\": %4.",
                                                       "WriteKeyFailedIn")
                               .arg(key, section, QDir::toNativeSeparators(d->path), refusal.reason));
}

// The path given here is not stored: later messages still name the file the document was read
// from.
Result IniDocument::save(const QString& path) const
{
    return AtomicFile::write(path, toBytes());
}

} // namespace quillby
