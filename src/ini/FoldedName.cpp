#include "ini/FoldedName.h"

#include "ini/IniLine.h"

#include <QList>

namespace quillby::detail {

namespace {

constexpr char32_t lowerAscii(char32_t c)
{
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

// Code points whose upper case is more than one code point ("ß" is "SS"): QChar knows only
// the simple mappings, QString the full ones. The ranges hold a few others too, which the
// slow way maps just as well.
constexpr bool hasLongUpperCase(char32_t c)
{
    return c == 0xDF || c == 0x149 || c == 0x1F0 || c == 0x390 || c == 0x3B0 || c == 0x587 ||
           (c >= 0x1E96 && c <= 0x1E9A) || (c >= 0x1F50 && c <= 0x1FFC) || (c >= 0xFB00 && c <= 0xFB17);
}

// The code points of a name's upper case, the rule of IniLine::nameKey(), with ASCII letters
// given in lower case so that plain names need no mapping table.
class FoldedCodePoints
{
public:
    explicit FoldedCodePoints(const FoldedName& name)
        : m_ascii(name.ascii)
        , m_text(name.text)
        , m_size(name.ascii ? name.asciiSize : name.text.size())
    {}

    bool atEnd() const { return m_queued == m_taken && m_pos >= m_size; }

    char32_t next()
    {
        if (m_taken < m_queued)
            return m_queue[m_taken++];
        if (m_ascii)
            return lowerAscii(static_cast<unsigned char>(m_ascii[m_pos++]));
        char32_t c = m_text[m_pos++].unicode();
        if (c < 0x80)
            return lowerAscii(c);
        if (QChar::isHighSurrogate(c) && m_pos < m_size && m_text[m_pos].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), m_text[m_pos++].unicode());
        else if (QChar::isSurrogate(c))
            return 0xFFFD; // half a pair is the replacement character, as the decoders show it
        if (!hasLongUpperCase(c))
            return lowerAscii(QChar::toUpper(c));
        const QList<uint> upper = QString::fromUcs4(&c, 1).toUpper().toUcs4();
        m_queued = 0;
        m_taken = 0;
        for (const uint point : upper) {
            if (m_queued < qsizetype(std::size(m_queue)))
                m_queue[m_queued++] = lowerAscii(point);
        }
        return m_queued > 0 ? m_queue[m_taken++] : c;
    }

private:
    const char* m_ascii;
    QStringView m_text;
    qsizetype m_size;
    qsizetype m_pos = 0;
    char32_t m_queue[4] = {};
    qsizetype m_queued = 0;
    qsizetype m_taken = 0;
};

} // namespace

quint64 hashName(const FoldedName& name)
{
    quint64 h = 0xcbf29ce484222325ULL;
    FoldedCodePoints points(name);
    while (!points.atEnd()) {
        h ^= points.next();
        h *= 0x100000001b3ULL;
    }
    return h ^ (h >> 32);
}

bool sameName(const FoldedName& a, const FoldedName& b)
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

FoldedName queryName(QStringView text)
{
    FoldedName name;
    name.text = trimSpaces(text);
    return name;
}

QStringView sectionNameOfLine(QStringView line)
{
    return IniLine::lookupSectionName(line);
}

} // namespace quillby::detail
