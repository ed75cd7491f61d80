#include "ini/FoldedName.h"

namespace quillby::detail {

namespace {

class FoldedCodePoints
{
public:
    explicit FoldedCodePoints(const FoldedName& name)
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
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
        --end;
    if (end > 0 && line[end - 1] == u']')
        line = line.first(end);
    if (line.size() <= 1)
        return line.sliced(line.size());
    QStringView name = line.sliced(1);
    const qsizetype n = name.size();
    if (n >= 2 && name[n - 1].isLowSurrogate() && name[n - 2].isHighSurrogate())
        return name.chopped(2);
    return name.chopped(1);
}

} // namespace quillby::detail
