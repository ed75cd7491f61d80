#include "ini/IniDocument.h"

#include "ini/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include <bit>
#include <type_traits>
#include <variant>
#include <vector>

namespace quillby {

namespace {

constexpr qsizetype kNoLine = -1;
constexpr qint64 kLargestFile = qint64(1) << 30;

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

qsizetype eolLength(Eol eol)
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

// ---- Names -------------------------------------------------------------------------------

// A section or key name, trimmed of spaces: plain ASCII bytes of the file where possible,
// else text. Names compare and hash by simple case folding of each code point.
struct Name
{
    const char* ascii = nullptr;
    qsizetype asciiSize = 0;
    QStringView text;
    QString owned; // backs text when the name had to be decoded
};

class FoldedCodePoints
{
public:
    explicit FoldedCodePoints(const Name& name)
        : m_ascii(name.ascii)
        , m_text(name.text)
        , m_size(name.ascii ? name.asciiSize : name.text.size())
    {}

    bool atEnd() const { return m_pos >= m_size; }

    char32_t next()
    {
        if (m_ascii) {
            const char32_t c = static_cast<unsigned char>(m_ascii[m_pos++]);
            return (c >= 'A' && c <= 'Z') ? c + 32 : c;
        }
        char32_t c = m_text[m_pos++].unicode();
        if (c < 0x80)
            return (c >= 'A' && c <= 'Z') ? c + 32 : c;
        if (QChar::isHighSurrogate(c) && m_pos < m_size && m_text[m_pos].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), m_text[m_pos++].unicode());
        return QChar::toCaseFolded(c);
    }

private:
    const char* m_ascii;
    QStringView m_text;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

quint64 hashName(const Name& name)
{
    quint64 h = 0xcbf29ce484222325ULL;
    FoldedCodePoints points(name);
    while (!points.atEnd()) {
        h ^= points.next();
        h *= 0x100000001b3ULL;
    }
    return h ^ (h >> 32);
}

bool sameName(const Name& a, const Name& b)
{
    if (a.ascii && b.ascii) {
        if (a.asciiSize != b.asciiSize)
            return false;
        for (qsizetype i = 0; i < a.asciiSize; ++i) {
            char x = a.ascii[i];
            char y = b.ascii[i];
            if (x == y)
                continue;
            if (x >= 'A' && x <= 'Z')
                x = char(x + 32);
            if (y >= 'A' && y <= 'Z')
                y = char(y + 32);
            if (x != y)
                return false;
        }
        return true;
    }
    FoldedCodePoints x(a);
    FoldedCodePoints y(b);
    while (!x.atEnd() && !y.atEnd()) {
        if (x.next() != y.next())
            return false;
    }
    return x.atEnd() && y.atEnd();
}

QStringView trimSpaces(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.sliced(from, to - from);
}

Name queryName(QStringView text)
{
    Name name;
    name.text = trimSpaces(text);
    return name;
}

// The section name of a section line: the line without its first and its last character.
QStringView sectionNameOfLine(QStringView line)
{
    if (line.size() <= 1)
        return line.sliced(line.size());
    QStringView name = line.sliced(1);
    const qsizetype n = name.size();
    if (n >= 2 && name[n - 1].isLowSurrogate() && name[n - 2].isHighSurrogate())
        return name.chopped(2);
    return name.chopped(1);
}

// ---- Slot table --------------------------------------------------------------------------

// Open addressing from a name's hash to the id of its first line (or section). Names are
// compared by the caller, so the table holds no copies of them.
class NameIndex
{
public:
    void reserve(qsizetype count)
    {
        qsizetype capacity = 8;
        while (capacity < count * 2)
            capacity *= 2;
        if (capacity > qsizetype(m_slots.size()))
            rehash(capacity);
    }

    template<typename Equal>
    qsizetype find(quint64 hash, Equal&& equal) const
    {
        if (m_slots.empty())
            return kNoLine;
        const qsizetype mask = qsizetype(m_slots.size()) - 1;
        for (qsizetype i = qsizetype(hash) & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[size_t(i)];
            if (slot.id == kNoLine)
                return kNoLine;
            if (slot.hash == hash && equal(slot.id))
                return slot.id;
        }
    }

    void insert(quint64 hash, qsizetype id)
    {
        if ((m_count + 1) * 2 > qsizetype(m_slots.size()))
            rehash(m_slots.empty() ? 8 : qsizetype(m_slots.size()) * 2);
        place(hash, id);
        ++m_count;
    }

private:
    struct Slot
    {
        quint64 hash = 0;
        qsizetype id = kNoLine;
    };

    void place(quint64 hash, qsizetype id)
    {
        const qsizetype mask = qsizetype(m_slots.size()) - 1;
        qsizetype i = qsizetype(hash) & mask;
        while (m_slots[size_t(i)].id != kNoLine)
            i = (i + 1) & mask;
        m_slots[size_t(i)] = Slot{hash, id};
    }

    void rehash(qsizetype capacity)
    {
        std::vector<Slot> old(static_cast<size_t>(capacity));
        old.swap(m_slots);
        for (const Slot& slot : old) {
            if (slot.id != kNoLine)
                place(slot.hash, slot.id);
        }
    }

    std::vector<Slot> m_slots;
    qsizetype m_count = 0;
};

struct Section
{
    qsizetype header = kNoLine;  // the section line
    qsizetype lastKey = kNoLine; // where a new key goes after: the last key line, else the section line
    bool indexed = false;        // keys are indexed on first use
    NameIndex keys;
};

// ---- Text storage --------------------------------------------------------------------------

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

QString describeCharacter(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    const char32_t cp = pair ? QChar::surrogateToUcs4(c, text[i + 1]) : c.unicode();
    return QStringLiteral("\"%1\" (U+%2)")
        .arg(text.sliced(i, pair ? 2 : 1), QString::number(quint32(cp), 16).toUpper().rightJustified(4, u'0'));
}

template<typename Unit>
class Body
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

    const Unit* content(const Line& line) const { return (line.added ? U::data(added) : U::data(text)) + line.start; }

    QString decode(const Unit* p, qsizetype n) const
    {
        if constexpr (std::is_same_v<Unit, char>)
            return TextCodec::decode(QByteArrayView(p, n), encoding);
        else
            return QString(reinterpret_cast<const QChar*>(p), n);
    }

    Name storedName(const Unit* p, qsizetype n) const
    {
        Name name;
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

    Name keyName(const Line& line) const { return storedName(content(line), line.eq); }

    Name sectionName(const Line& line) const
    {
        const Unit* p = content(line);
        const qsizetype n = line.length;
        if constexpr (std::is_same_v<Unit, char>) {
            bool ascii = true;
            for (qsizetype i = 0; i < n && ascii; ++i)
                ascii = U::isAscii(p[i]);
            if (ascii)
                return storedName(p + 1, n >= 2 ? n - 2 : 0);
            Name name;
            name.owned = decode(p, n);
            name.text = trimSpaces(sectionNameOfLine(name.owned));
            return name;
        } else {
            Name name;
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
        if (length > 0 && p[start] == Unit('[')) {
            line.kind = Kind::Section;
            m_inSections = true;
        } else if (m_inSections && eq >= 0) {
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
        const Name name = sectionName(lines[size_t(header)]);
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

    qsizetype findSection(const Name& name, quint64 hash) const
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
            const Name name = keyName(line);
            const quint64 hash = hashName(name);
            if (findKey(section, name, hash) == kNoLine)
                section.keys.insert(hash, id);
        }
    }

    qsizetype findKey(const Section& section, const Name& name, quint64 hash) const
    {
        return section.keys.find(hash, [&](qsizetype id) { return sameName(keyName(lines[size_t(id)]), name); });
    }

    qsizetype findKeyLine(QStringView sectionText, QStringView keyText, qsizetype* sectionIndexOut)
    {
        const Name sectionQuery = queryName(sectionText);
        const qsizetype index = findSection(sectionQuery, hashName(sectionQuery));
        if (sectionIndexOut)
            *sectionIndexOut = index;
        if (index == kNoLine)
            return kNoLine;
        Section& section = sections[size_t(index)];
        indexKeys(section);
        const Name keyQuery = queryName(keyText);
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

    std::optional<Storage> encodeText(QStringView what, QStringView textToEncode, Refusal* refusal) const
    {
        const qsizetype bad = TextCodec::firstUnencodable(textToEncode, encoding);
        if (bad >= 0) {
            if (textToEncode[bad].isSurrogate() &&
                !(textToEncode[bad].isHighSurrogate() && bad + 1 < textToEncode.size() &&
                  textToEncode[bad + 1].isLowSurrogate())) {
                refusal->reason = QStringLiteral("the %1 holds an unpaired surrogate (U+%2), which is no character")
                                      .arg(what)
                                      .arg(QString::number(textToEncode[bad].unicode(), 16).toUpper());
            } else {
                refusal->reason =
                    QStringLiteral("the %1 holds the character %2, which a %3 file cannot hold")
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
        if (tracksUtf8() && invalidUtf8Lines == 0 && nonAsciiLines == 0)
            encoding = TextEncoding::Utf8;
    }

    bool replaceValue(qsizetype id, QStringView value, Refusal* refusal)
    {
        const Line& line = lines[size_t(id)];
        qsizetype from = 0;
        qsizetype to = 0;
        valueSpan(line, &from, &to);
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

    bool insertKey(qsizetype sectionIndexValue, QStringView key, QStringView value, Refusal* refusal)
    {
        const std::optional<Storage> encodedKey = encodeText(u"key name", key, refusal);
        if (!encodedKey)
            return false;
        const std::optional<Storage> encodedValue = encodeText(u"value", value, refusal);
        if (!encodedValue)
            return false;
        const Storage line = keyLine(*encodedKey, *encodedValue);
        const quint8 status = utf8Status(U::data(line), line.size());
        if (!checkUtf8Change((status & InvalidUtf8) ? 1 : 0, (status & NonAscii) ? 1 : 0, refusal))
            return false;

        Section& section = sections[size_t(sectionIndexValue)];
        const qsizetype id = insertAfter(section.lastKey, line, Kind::Key, encodedKey->size(), status);
        section.lastKey = id;
        if (section.indexed) {
            const Name name = queryName(key);
            section.keys.insert(hashName(name), id);
        }
        settleEncoding();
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
        out.reserve(begin + units);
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
            U::append(out, content(line), line.length);
            appendEol(out, line.eol);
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

bool hasLineBreak(QStringView text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

class IniDocumentPrivate
{
public:
    std::variant<Body<char>, Body<char16_t>> body;
    QByteArray utf16Bom;     // UTF-16 files only
    QByteArray utf16OddByte; // an odd last byte of a UTF-16 file: no text, but kept
    QString path;            // names the file in messages

    template<typename F>
    decltype(auto) visit(F&& f)
    {
        return std::visit(std::forward<F>(f), body);
    }

    template<typename F>
    decltype(auto) visit(F&& f) const
    {
        return std::visit(std::forward<F>(f), body);
    }
};

IniDocument::IniDocument()
    : d(std::make_unique<IniDocumentPrivate>())
{}

IniDocument::IniDocument(const IniDocument& other)
    : d(std::make_unique<IniDocumentPrivate>(other.d ? *other.d : IniDocumentPrivate()))
{}

IniDocument::IniDocument(IniDocument&& other) noexcept = default;

IniDocument& IniDocument::operator=(const IniDocument& other)
{
    if (this != &other)
        d = std::make_unique<IniDocumentPrivate>(other.d ? *other.d : IniDocumentPrivate());
    return *this;
}

IniDocument& IniDocument::operator=(IniDocument&& other) noexcept = default;

IniDocument::~IniDocument() = default;

IniDocument IniDocument::fromBytes(const QByteArray& bytes)
{
    IniDocument document;
    IniDocumentPrivate& p = *document.d;
    const TextEncoding encoding = TextCodec::detect(bytes);
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
        Body<char16_t> body;
        body.encoding = encoding;
        const qsizetype bomSize = TextCodec::bomLength(encoding);
        const QByteArrayView rest = QByteArrayView(bytes).sliced(bomSize);
        body.text = TextCodec::decode(rest, encoding);
        p.utf16Bom = bytes.left(bomSize);
        if (rest.size() % 2 != 0)
            p.utf16OddByte = rest.sliced(rest.size() - 1).toByteArray();
        body.parse();
        p.body = std::move(body);
    } else {
        Body<char> body;
        body.encoding = encoding;
        body.text = bytes;
        body.begin = TextCodec::bomLength(encoding);
        body.parse();
        p.body = std::move(body);
    }
    return document;
}

Result IniDocument::load(const QString& path, IniDocument& document, bool* existed)
{
    if (existed)
        *existed = false;
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists()) {
        document = IniDocument();
        document.d->path = path;
        return Result::success();
    }
    if (info.isDir())
        return Result::failure(QStringLiteral("Could not read \"%1\": it is a folder.").arg(shown));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::failure(QStringLiteral("Could not read \"%1\": %2.").arg(shown, file.errorString()));
    if (file.size() > kLargestFile)
        return Result::failure(QStringLiteral("Could not read \"%1\": it is larger than 1 GiB.").arg(shown));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Result::failure(QStringLiteral("Could not read \"%1\": %2.").arg(shown, file.errorString()));
    document = fromBytes(bytes);
    document.d->path = path;
    if (existed)
        *existed = true;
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
    if (!d)
        return {};
    return d->visit([this](const auto& body) -> QByteArray {
        using Body = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<typename Body::Storage, QByteArray>) {
            return body.serialize();
        } else {
            const QString text = body.serialize();
            QByteArray bytes = d->utf16Bom;
            bytes.reserve(bytes.size() + text.size() * 2 + d->utf16OddByte.size());
            // Units go out as they are; unpaired surrogates in the file survive.
            const bool littleEndian = body.encoding == TextEncoding::Utf16LE;
            for (const QChar c : text) {
                const char16_t u = c.unicode();
                bytes.append(char(littleEndian ? u & 0xFF : u >> 8));
                bytes.append(char(littleEndian ? u >> 8 : u & 0xFF));
            }
            bytes.append(d->utf16OddByte);
            return bytes;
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
    if (!d)
        d = std::make_unique<IniDocumentPrivate>();
    Refusal refusal;
    const bool ok = d->visit([&](auto& body) {
        if (hasLineBreak(value)) {
            refusal.reason = QStringLiteral("the value holds a line break");
            return false;
        }
        if (value.startsWith(u' ') || value.endsWith(u' ')) {
            refusal.reason = QStringLiteral("the value starts or ends with a space, which reading would drop");
            return false;
        }
        qsizetype sectionIndex = kNoLine;
        const qsizetype id = body.findKeyLine(section, key, &sectionIndex);
        if (id != kNoLine)
            return body.replaceValue(id, value, &refusal);

        // A new line is written for the key, and maybe for the section.
        if (sectionIndex == kNoLine && hasLineBreak(section)) {
            refusal.reason = QStringLiteral("the section name holds a line break");
            return false;
        }
        if (hasLineBreak(key)) {
            refusal.reason = QStringLiteral("the key name holds a line break");
            return false;
        }
        if (key.contains(u'=')) {
            refusal.reason = QStringLiteral("the key name holds \"=\", so it would not read back as the same name");
            return false;
        }
        if (key.startsWith(u'[')) {
            refusal.reason = QStringLiteral("the key name starts with \"[\", which would make its line a section line");
            return false;
        }
        if (sectionIndex != kNoLine)
            return body.insertKey(sectionIndex, key, value, &refusal);
        return body.appendSection(section, key, value, &refusal);
    });
    if (ok)
        return Result::success();
    if (d->path.isEmpty())
        return Result::failure(
            QStringLiteral("Could not write key \"%1\" of section \"%2\": %3.").arg(key, section, refusal.reason));
    return Result::failure(QStringLiteral("Could not write key \"%1\" of section \"%2\" to \"%3\": %4.")
                               .arg(key, section, QDir::toNativeSeparators(d->path), refusal.reason));
}

Result IniDocument::save(const QString& path) const
{
    return AtomicFile::write(path, toBytes());
}

} // namespace quillby
