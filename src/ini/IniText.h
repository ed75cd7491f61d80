#pragma once

#include "ini/FoldedName.h"
#include "ini/IniLine.h"
#include "ini/NameIndex.h"
#include "ini/TextCodec.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <optional>
#include <type_traits>
#include <vector>

// The inside of IniDocument: the lines of one file, their index, and the edits on them.
namespace quillby::detail {

constexpr qsizetype kNoLine = -1;

enum class Eol : quint8
{
    None,
    CrLf,
    Lf,
    Cr
};
enum class Kind : quint8
{
    Other,
    Section,
    Key
};

// What a line's bytes are as UTF-8; kept only for BOM-less 8-bit files.
enum : quint8
{
    NonAscii = 1,
    InvalidUtf8 = 2
};

inline qsizetype eolLength(Eol eol)
{
    return eol == Eol::None ? 0 : eol == Eol::CrLf ? 2 : 1;
}

// One line of the file: where its content is, how it ends, what it is. Lines are linked in
// file order, so that an insertion costs no move of the lines after it.
struct Line
{
    qsizetype start = 0;  // first unit of the content, in the original text or in the added text
    qsizetype length = 0; // units of the content, line end excluded
    qsizetype eq = -1;    // key lines: offset of the first "=" in the content
    qsizetype next = kNoLine;
    Kind kind = Kind::Other;
    Eol eol = Eol::None;
    bool added = false;    // the content was written after loading
    bool eolInText = true; // the original text holds the line end right after the content
    quint8 utf8 = 0;
};

struct Section
{
    qsizetype header = kNoLine;  // the section line
    qsizetype lastKey = kNoLine; // where a new key goes after: the last key line, else the section line
    bool indexed = false;        // keys are indexed on first use
    NameIndex keys;
};

// 8-bit files (UTF-8, Windows-1252) are parsed in their own bytes; UTF-16 files in their
// code units. Both keep the original text untouched and hold written lines apart.
template<typename Unit>
struct Units;

template<>
struct Units<char>
{
    using Storage = QByteArray;
    static const char* data(const QByteArray& s) { return s.constData(); }
    static void append(QByteArray& s, const char* p, qsizetype n) { s.append(p, n); }
    static bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }
};

template<>
struct Units<char16_t>
{
    using Storage = QString;
    static const char16_t* data(const QString& s) { return reinterpret_cast<const char16_t*>(s.constData()); }
    static void append(QString& s, const char16_t* p, qsizetype n) { s.append(reinterpret_cast<const QChar*>(p), n); }
    static bool isAscii(char16_t c) { return c < 0x80; }
};

struct Refusal
{
    QString reason;
};

// "é" (U+00E9): the character at i, for messages.
QString describeCharacter(QStringView text, qsizetype i);

template<typename Unit>
class IniText
{
public:
    using U = Units<Unit>;
    using Storage = typename U::Storage;

    TextEncoding encoding = TextEncoding::Utf8;
    Storage text;            // as loaded; 8-bit files with their BOM
    qsizetype begin = 0;     // first unit after the BOM
    Storage added;           // content of the lines written since
    std::vector<Line> lines; // by id; file order follows Line::next
    qsizetype first = kNoLine;
    qsizetype last = kNoLine;
    std::vector<Section> sections; // first section of each name only
    NameIndex sectionIndex;
    qsizetype eolCounts[4] = {};
    qsizetype units = 0; // of the whole text as it now stands, BOM excluded
    qsizetype invalidUtf8Lines = 0;
    qsizetype nonAsciiLines = 0;
    bool keepEncoding = false; // a rebuilt file stays Windows-1252 while its text is still ASCII

    // Lines of the loaded text keep their ids 0 to originalCount - 1, in file order; written
    // lines come after. Anchors are the loaded lines that were changed or that new lines
    // follow, by id, with the span each had in the text: output copies the text between
    // them whole, without a walk over every line.
    struct Anchor
    {
        qsizetype id;
        qsizetype from;
        qsizetype to;
    };
    qsizetype originalCount = 0;
    std::vector<Anchor> anchors;

    // Records a loaded line as an anchor; called before the line changes.
    void anchor(qsizetype id)
    {
        if (id < 0 || id >= originalCount)
            return;
        const auto at = std::lower_bound(anchors.begin(), anchors.end(), id,
                                         [](const Anchor& a, qsizetype wanted) { return a.id < wanted; });
        if (at != anchors.end() && at->id == id)
            return;
        const Line& line = lines[size_t(id)];
        const qsizetype to = line.start + line.length + (line.eolInText ? eolLength(line.eol) : 0);
        anchors.insert(at, Anchor{id, line.start, to});
    }

    const Unit* content(const Line& line) const { return (line.added ? U::data(added) : U::data(text)) + line.start; }

    QString decode(const Unit* p, qsizetype n) const
    {
        if constexpr (std::is_same_v<Unit, char>)
            return TextCodec::decode(QByteArrayView(p, n), encoding);
        else
            return QString(reinterpret_cast<const QChar*>(p), n);
    }

    FoldedName storedName(const Unit* p, qsizetype n) const
    {
        FoldedName name;
        if constexpr (std::is_same_v<Unit, char>) {
            while (n > 0 && *p == ' ') {
                ++p;
                --n;
            }
            while (n > 0 && p[n - 1] == ' ')
                --n;
            bool ascii = true;
            for (qsizetype i = 0; i < n && ascii; ++i)
                ascii = U::isAscii(p[i]);
            if (ascii) {
                name.ascii = p;
                name.asciiSize = n;
                return name;
            }
            name.owned = decode(p, n);
            name.text = name.owned;
        } else {
            name.text = trimSpaces(QStringView(p, n));
        }
        return name;
    }

    FoldedName keyName(const Line& line) const { return storedName(content(line), line.eq); }

    // Blanks after the closing "]" of a section line are no part of the line.
    static qsizetype withoutBlanksAfterBracket(const Unit* p, qsizetype n)
    {
        qsizetype end = n;
        while (end > 0 && (p[end - 1] == Unit(' ') || p[end - 1] == Unit('\t')))
            --end;
        return end > 0 && p[end - 1] == Unit(']') ? end : n;
    }

    FoldedName sectionName(const Line& line) const
    {
        const Unit* p = content(line);
        const qsizetype n = line.length;
        if constexpr (std::is_same_v<Unit, char>) {
            bool ascii = true;
            for (qsizetype i = 0; i < n && ascii; ++i)
                ascii = U::isAscii(p[i]);
            if (ascii) {
                const qsizetype closed = withoutBlanksAfterBracket(p, n);
                return storedName(p + 1, closed >= 2 ? closed - 2 : 0);
            }
            FoldedName name;
            name.owned = decode(p, n);
            name.text = trimSpaces(sectionNameOfLine(name.owned));
            return name;
        } else {
            FoldedName name;
            name.text = trimSpaces(sectionNameOfLine(QStringView(p, n)));
            return name;
        }
    }

    static quint8 utf8Status(const Unit* p, qsizetype n)
    {
        if constexpr (std::is_same_v<Unit, char>) {
            bool ascii = true;
            for (qsizetype i = 0; i < n && ascii; ++i)
                ascii = U::isAscii(p[i]);
            if (ascii)
                return 0;
            return NonAscii | (QByteArrayView(p, n).isValidUtf8() ? 0 : InvalidUtf8);
        } else {
            Q_UNUSED(p);
            Q_UNUSED(n);
            return 0;
        }
    }

    bool tracksUtf8() const { return std::is_same_v<Unit, char> && encoding == TextEncoding::Windows1252; }

    // ---- Parsing ----

    void parse()
    {
        lines.reserve(size_t((text.size() - begin) / 48 + 8));
        if constexpr (std::is_same_v<Unit, char>)
            scanBytes();
        else
            scanUnits();
        units = text.size() - begin;
        originalCount = qsizetype(lines.size());
    }

    // Line by line over any text: the plain way.
    void scanUnits()
    {
        const Unit* p = U::data(text);
        const qsizetype end = text.size();
        qsizetype i = begin;
        while (i < end) {
            const qsizetype start = i;
            qsizetype eq = -1;
            while (i < end && p[i] != Unit('=') && p[i] != Unit('\n') && p[i] != Unit('\r'))
                ++i;
            if (i < end && p[i] == Unit('=')) {
                eq = i - start;
                while (i < end && p[i] != Unit('\n') && p[i] != Unit('\r'))
                    ++i;
            }
            const qsizetype length = i - start;
            Eol eol = Eol::None;
            if (i < end) {
                eol = p[i] == Unit('\n') ? Eol::Lf : (i + 1 < end && p[i + 1] == Unit('\n')) ? Eol::CrLf : Eol::Cr;
                i += eolLength(eol);
            }
            addLine(start, length, eq, eol);
        }
    }

    // The same over 8-bit text, sixteen bytes at a time: only the bytes "=", CR and LF
    // matter, and a load of a large file is mostly this loop.
    void scanBytes()
    {
#if defined(__SSE2__) || defined(_M_X64)
        const char* p = text.constData();
        const qsizetype end = text.size();
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i equals = _mm_set1_epi8('=');
        qsizetype lineStart = begin;
        qsizetype eq = -1;
        for (qsizetype base = begin; base < end; base += 16) {
            quint32 mask = 0;
            if (end - base >= 16) {
                const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + base));
                const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, cr)),
                                                  _mm_cmpeq_epi8(chunk, equals));
                mask = quint32(_mm_movemask_epi8(hits));
            } else {
                for (qsizetype j = 0; j < end - base; ++j) {
                    const char c = p[base + j];
                    if (c == '\n' || c == '\r' || c == '=')
                        mask |= 1U << j;
                }
            }
            while (mask != 0) {
                const qsizetype at = base + std::countr_zero(mask);
                mask &= mask - 1;
                if (at < lineStart) // the LF of a CR LF already taken
                    continue;
                const char c = p[at];
                if (c == '=') {
                    if (eq < 0)
                        eq = at - lineStart;
                    continue;
                }
                const Eol eol = c == '\n' ? Eol::Lf : (at + 1 < end && p[at + 1] == '\n') ? Eol::CrLf : Eol::Cr;
                addLine(lineStart, at - lineStart, eq, eol);
                lineStart = at + eolLength(eol);
                eq = -1;
            }
        }
        if (lineStart < end)
            addLine(lineStart, end - lineStart, eq, Eol::None);
#else
        scanUnits();
#endif
    }

    void addLine(qsizetype start, qsizetype length, qsizetype eq, Eol eol)
    {
        const Unit* p = U::data(text);
        Line line;
        line.start = start;
        line.length = length;
        line.eol = eol;
        ++eolCounts[int(eol)];
        const IniLine::Kind kind = IniLine::classify(
            length > 0 ? char32_t(std::make_unsigned_t<Unit>(p[start])) : U'\0', length, eq >= 0, m_inSections);
        if (kind == IniLine::Kind::Section) {
            line.kind = Kind::Section;
            m_inSections = true;
        } else if (kind == IniLine::Kind::Key) {
            line.kind = Kind::Key;
            line.eq = eq;
        }
        if (tracksUtf8()) {
            line.utf8 = utf8Status(p + start, length);
            invalidUtf8Lines += (line.utf8 & InvalidUtf8) ? 1 : 0;
            nonAsciiLines += (line.utf8 & NonAscii) ? 1 : 0;
        }
        const qsizetype id = qsizetype(lines.size());
        lines.push_back(line);
        link(id);
        if (line.kind == Kind::Section)
            m_current = addSection(id);
        else if (line.kind == Kind::Key && m_current != kNoLine)
            sections[size_t(m_current)].lastKey = id;
    }

    // Parsing state: whether a section line was seen, and the first-of-its-name section
    // that the lines now belong to.
    bool m_inSections = false;
    qsizetype m_current = kNoLine;

    void link(qsizetype id)
    {
        if (last == kNoLine)
            first = id;
        else
            lines[size_t(last)].next = id;
        last = id;
    }

    // Registers a section line; kNoLine when an earlier section has its name.
    qsizetype addSection(qsizetype header)
    {
        const FoldedName name = sectionName(lines[size_t(header)]);
        const quint64 hash = hashName(name);
        if (findSection(name, hash) != kNoLine)
            return kNoLine;
        const qsizetype index = qsizetype(sections.size());
        Section section;
        section.header = header;
        section.lastKey = header;
        sections.push_back(std::move(section));
        sectionIndex.insert(hash, index);
        return index;
    }

    // ---- Lookups ----

    qsizetype findSection(const FoldedName& name, quint64 hash) const
    {
        return sectionIndex.find(hash, [&](qsizetype index) {
            return sameName(sectionName(lines[size_t(sections[size_t(index)].header)]), name);
        });
    }

    void indexKeys(Section& section)
    {
        if (section.indexed)
            return;
        section.indexed = true;
        for (qsizetype id = lines[size_t(section.header)].next; id != kNoLine; id = lines[size_t(id)].next) {
            const Line& line = lines[size_t(id)];
            if (line.kind == Kind::Section)
                break;
            if (line.kind != Kind::Key)
                continue;
            const FoldedName name = keyName(line);
            const quint64 hash = hashName(name);
            if (findKey(section, name, hash) == kNoLine)
                section.keys.insert(hash, id);
        }
    }

    qsizetype findKey(const Section& section, const FoldedName& name, quint64 hash) const
    {
        return section.keys.find(hash, [&](qsizetype id) { return sameName(keyName(lines[size_t(id)]), name); });
    }

    qsizetype findKeyLine(QStringView sectionText, QStringView keyText, qsizetype* sectionIndexOut)
    {
        const FoldedName sectionQuery = queryName(sectionText);
        const qsizetype index = findSection(sectionQuery, hashName(sectionQuery));
        if (sectionIndexOut)
            *sectionIndexOut = index;
        if (index == kNoLine)
            return kNoLine;
        Section& section = sections[size_t(index)];
        indexKeys(section);
        const FoldedName keyQuery = queryName(keyText);
        return findKey(section, keyQuery, hashName(keyQuery));
    }

    // The value span of a key line: after the "=", without the spaces around it.
    void valueSpan(const Line& line, qsizetype* from, qsizetype* to) const
    {
        const Unit* p = content(line);
        qsizetype a = line.eq + 1;
        qsizetype b = line.length;
        while (a < b && p[a] == Unit(' '))
            ++a;
        while (b > a && p[b - 1] == Unit(' '))
            --b;
        *from = a;
        *to = b;
    }

    std::optional<QString> value(QStringView sectionText, QStringView keyText)
    {
        const qsizetype id = findKeyLine(sectionText, keyText, nullptr);
        if (id == kNoLine)
            return std::nullopt;
        const Line& line = lines[size_t(id)];
        qsizetype from = 0;
        qsizetype to = 0;
        valueSpan(line, &from, &to);
        return decode(content(line) + from, to - from);
    }

    // ---- Writing ----

    std::optional<Storage> encodeText(QStringView whatIsEncoded, QStringView textToEncode, Refusal* refusal) const
    {
        if constexpr (std::is_same_v<Unit, char>) {
            // Plain ASCII, the usual text, is the same bytes in each 8-bit encoding: no encoder
            // needed. NUL still takes the long way, to be refused.
            if (encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8Bom ||
                encoding == TextEncoding::Windows1252) {
                const qsizetype n = textToEncode.size();
                const char16_t* chars = textToEncode.utf16();
                qsizetype i = 0;
                while (i < n && chars[i] != 0 && chars[i] < 0x80)
                    ++i;
                if (i == n) {
                    Storage bytes(n, Qt::Uninitialized);
                    for (qsizetype j = 0; j < n; ++j)
                        bytes[j] = char(chars[j]);
                    return bytes;
                }
            }
        }
        const qsizetype bad = TextCodec::firstUnencodable(textToEncode, encoding);
        if (bad >= 0) {
            // The name of what was refused, in the interface language; asked only on a refusal.
            const QString what = whatIsEncoded == u"value"
                                     ? QCoreApplication::translate("IniText", "value", "RefusedValue")
                                     : QCoreApplication::translate("IniText", "key name", "RefusedKeyName");
            if (textToEncode[bad].isNull()) {
                refusal->reason = QCoreApplication::translate(
                                      "IniText", "the %1 holds a NUL character (U+0000), which a %2 file cannot hold",
                                      "WriteNulCharacter")
                                      .arg(what, TextCodec::encodingName(encoding));
            } else if (textToEncode[bad].isSurrogate() &&
                       !(textToEncode[bad].isHighSurrogate() && bad + 1 < textToEncode.size() &&
                         textToEncode[bad + 1].isLowSurrogate())) {
                refusal->reason = QCoreApplication::translate(
                                      "IniText", "the %1 holds an unpaired surrogate (U+%2), which is no character",
                                      "WriteUnpairedSurrogate")
                                      .arg(what)
                                      .arg(QString::number(textToEncode[bad].unicode(), 16).toUpper());
            } else {
                refusal->reason =
                    QCoreApplication::translate("IniText", "the %1 holds the character %2, which a %3 file cannot hold",
                                                "WriteUnencodable")
                        .arg(what, describeCharacter(textToEncode, bad), TextCodec::encodingName(encoding));
            }
            return std::nullopt;
        }
        if constexpr (std::is_same_v<Unit, char>)
            return TextCodec::encode(textToEncode, encoding);
        else
            return textToEncode.toString();
    }

    Eol newLineStyle() const
    {
        const qsizetype crlf = eolCounts[int(Eol::CrLf)];
        const qsizetype lf = eolCounts[int(Eol::Lf)];
        const qsizetype cr = eolCounts[int(Eol::Cr)];
        if (crlf >= lf && crlf >= cr)
            return Eol::CrLf;
        return lf >= cr ? Eol::Lf : Eol::Cr;
    }

    // A 1252 file that a write would turn into valid UTF-8 would read differently next time.
    // All-ASCII text reads the same either way; any other is refused.
    bool checkUtf8Change(qsizetype invalidDelta, qsizetype nonAsciiDelta, Refusal* refusal) const
    {
        if (!tracksUtf8())
            return true;
        if (invalidUtf8Lines + invalidDelta == 0 && nonAsciiLines + nonAsciiDelta > 0) {
            refusal->reason = QStringLiteral(
                "the file would then read as UTF-8 rather than Windows-1252, which would change its other text");
            return false;
        }
        return true;
    }

    void countUtf8(quint8 status, int sign)
    {
        if (!tracksUtf8())
            return;
        invalidUtf8Lines += (status & InvalidUtf8) ? sign : 0;
        nonAsciiLines += (status & NonAscii) ? sign : 0;
    }

    void settleEncoding()
    {
        if (tracksUtf8() && !keepEncoding && invalidUtf8Lines == 0 && nonAsciiLines == 0)
            encoding = TextEncoding::Utf8;
    }

    bool replaceValue(qsizetype id, QStringView value, Refusal* refusal)
    {
        qsizetype from = 0;
        qsizetype to = 0;
        valueSpan(lines[size_t(id)], &from, &to);
        return replaceSpan(id, from, to, value, refusal);
    }

    // Puts value in place of the units [from, to) of a line's content.
    bool replaceSpan(qsizetype id, qsizetype from, qsizetype to, QStringView value, Refusal* refusal)
    {
        const Line& line = lines[size_t(id)];
        const std::optional<Storage> encoded = encodeText(u"value", value, refusal);
        if (!encoded)
            return false;
        Storage newContent;
        newContent.reserve(from + encoded->size() + line.length - to);
        U::append(newContent, content(line), from);
        newContent.append(*encoded);
        U::append(newContent, content(line) + to, line.length - to);
        const quint8 status = utf8Status(U::data(newContent), newContent.size());
        if (!checkUtf8Change(((status & InvalidUtf8) ? 1 : 0) - ((line.utf8 & InvalidUtf8) ? 1 : 0),
                             ((status & NonAscii) ? 1 : 0) - ((line.utf8 & NonAscii) ? 1 : 0), refusal))
            return false;

        anchor(id);
        Line& changed = lines[size_t(id)];
        countUtf8(changed.utf8, -1);
        countUtf8(status, 1);
        units += newContent.size() - changed.length;
        changed.start = added.size();
        changed.length = newContent.size();
        changed.added = true;
        changed.utf8 = status;
        added.append(newContent);
        settleEncoding();
        return true;
    }

    qsizetype insertAfter(qsizetype previous, const Storage& lineContent, Kind kind, qsizetype eq, quint8 status)
    {
        Line line;
        line.start = added.size();
        line.length = lineContent.size();
        line.eq = eq;
        line.kind = kind;
        line.added = true;
        line.eolInText = false;
        line.utf8 = status;
        added.append(lineContent);
        const qsizetype id = qsizetype(lines.size());
        if (previous == kNoLine) {
            // Only an empty text has nothing to follow; a new file ends with a line end.
            line.eol = newLineStyle();
            line.next = first;
            first = id;
            if (last == kNoLine)
                last = id;
        } else {
            anchor(previous);
            Line& before = lines[size_t(previous)];
            if (before.eol == Eol::None) {
                // The last line had no line end: it gets one, and the new last line goes without.
                before.eol = newLineStyle();
                before.eolInText = false;
                ++eolCounts[int(before.eol)];
                units += eolLength(before.eol);
                line.eol = Eol::None;
            } else {
                // The line end of the line above cannot join with the next line's start.
                line.eol = before.eol;
            }
            line.next = before.next;
            before.next = id;
            if (last == previous)
                last = id;
        }
        ++eolCounts[int(line.eol)];
        units += line.length + eolLength(line.eol);
        countUtf8(status, 1);
        lines.push_back(line);
        return id;
    }

    static Storage keyLine(const Storage& key, const Storage& value)
    {
        Storage line;
        line.reserve(key.size() + 1 + value.size());
        line.append(key);
        const Unit equals = Unit('=');
        U::append(line, &equals, 1);
        line.append(value);
        return line;
    }

    // Adds the line key=value after the line previous; the id of the new line, or kNoLine.
    qsizetype insertKeyLine(qsizetype previous, QStringView key, QStringView value, Refusal* refusal)
    {
        const std::optional<Storage> encodedKey = encodeText(u"key name", key, refusal);
        if (!encodedKey)
            return kNoLine;
        const std::optional<Storage> encodedValue = encodeText(u"value", value, refusal);
        if (!encodedValue)
            return kNoLine;
        const Storage line = keyLine(*encodedKey, *encodedValue);
        const quint8 status = utf8Status(U::data(line), line.size());
        if (!checkUtf8Change((status & InvalidUtf8) ? 1 : 0, (status & NonAscii) ? 1 : 0, refusal))
            return kNoLine;
        const qsizetype id = insertAfter(previous, line, Kind::Key, encodedKey->size(), status);
        settleEncoding();
        return id;
    }

    bool insertKey(qsizetype sectionIndexValue, QStringView key, QStringView value, Refusal* refusal)
    {
        Section& section = sections[size_t(sectionIndexValue)];
        const qsizetype id = insertKeyLine(section.lastKey, key, value, refusal);
        if (id == kNoLine)
            return false;
        section.lastKey = id;
        if (section.indexed) {
            const FoldedName name = queryName(key);
            section.keys.insert(hashName(name), id);
        }
        return true;
    }

    bool appendSection(QStringView sectionText, QStringView key, QStringView value, Refusal* refusal)
    {
        const std::optional<Storage> encodedSection = encodeText(u"section name", sectionText, refusal);
        if (!encodedSection)
            return false;
        const std::optional<Storage> encodedKey = encodeText(u"key name", key, refusal);
        if (!encodedKey)
            return false;
        const std::optional<Storage> encodedValue = encodeText(u"value", value, refusal);
        if (!encodedValue)
            return false;
        Storage header;
        const Unit open = Unit('[');
        const Unit close = Unit(']');
        U::append(header, &open, 1);
        header.append(*encodedSection);
        U::append(header, &close, 1);
        const Storage line = keyLine(*encodedKey, *encodedValue);
        const quint8 headerStatus = utf8Status(U::data(header), header.size());
        const quint8 lineStatus = utf8Status(U::data(line), line.size());
        const qsizetype invalid = ((headerStatus & InvalidUtf8) ? 1 : 0) + ((lineStatus & InvalidUtf8) ? 1 : 0);
        const qsizetype nonAscii = ((headerStatus & NonAscii) ? 1 : 0) + ((lineStatus & NonAscii) ? 1 : 0);
        if (!checkUtf8Change(invalid, nonAscii, refusal))
            return false;

        const qsizetype headerId = insertAfter(last, header, Kind::Section, -1, headerStatus);
        const qsizetype keyId = insertAfter(headerId, line, Kind::Key, encodedKey->size(), lineStatus);
        Section section;
        section.header = headerId;
        section.lastKey = keyId;
        section.indexed = true;
        section.keys.insert(hashName(queryName(key)), keyId);
        sectionIndex.insert(hashName(queryName(sectionText)), qsizetype(sections.size()));
        sections.push_back(std::move(section));
        settleEncoding();
        return true;
    }

    // ---- Output ----

    Storage serialize() const
    {
        Storage out;
        serializeInto(out);
        return out;
    }

    // Into out, whose buffer is reused when it is large enough and not shared.
    void serializeInto(Storage& out) const
    {
        out.resize(0);
        out.reserve(begin + units);
        const Unit* original = U::data(text);
        U::append(out, original, begin);
        if (originalCount == 0) {
            for (qsizetype id = first; id != kNoLine; id = lines[size_t(id)].next)
                appendLine(out, lines[size_t(id)]);
        } else {
            qsizetype from = begin;
            for (const Anchor& a : anchors) {
                U::append(out, original + from, a.from - from);
                // The anchor, then the written lines that follow it up to the next loaded one.
                qsizetype id = a.id;
                do {
                    appendLine(out, lines[size_t(id)]);
                    id = lines[size_t(id)].next;
                } while (id != kNoLine && id >= originalCount);
                from = a.to;
            }
            U::append(out, original + from, text.size() - from);
        }
        Q_ASSERT(out == serializeLineByLine());
    }

    void appendLine(Storage& out, const Line& line) const
    {
        U::append(out, content(line), line.length);
        appendEol(out, line.eol);
    }

    // The plain way, which debug builds check the fast one against.
    Storage serializeLineByLine() const
    {
        Storage out;
        const Unit* original = U::data(text);
        U::append(out, original, begin);
        qsizetype runStart = -1;
        qsizetype runEnd = -1;
        const auto flush = [&] {
            if (runStart >= 0)
                U::append(out, original + runStart, runEnd - runStart);
            runStart = -1;
        };
        for (qsizetype id = first; id != kNoLine; id = lines[size_t(id)].next) {
            const Line& line = lines[size_t(id)];
            if (!line.added && line.eolInText) {
                // Untouched lines are copied in runs as long as they stay contiguous.
                const qsizetype lineEnd = line.start + line.length + eolLength(line.eol);
                if (runStart >= 0 && runEnd == line.start) {
                    runEnd = lineEnd;
                } else {
                    flush();
                    runStart = line.start;
                    runEnd = lineEnd;
                }
                continue;
            }
            flush();
            appendLine(out, line);
        }
        flush();
        return out;
    }

    static void appendEol(Storage& out, Eol eol)
    {
        static constexpr Unit crlf[2] = {Unit('\r'), Unit('\n')};
        switch (eol) {
        case Eol::None:
            break;
        case Eol::CrLf:
            U::append(out, crlf, 2);
            break;
        case Eol::Lf:
            U::append(out, crlf + 1, 1);
            break;
        case Eol::Cr:
            U::append(out, crlf, 1);
            break;
        }
    }
};

} // namespace quillby::detail
