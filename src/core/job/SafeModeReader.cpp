#include "job/SafeModeReader.h"

#include "ini/FileReader.h"
#include "ini/IniLine.h"
#include "ini/TextCodec.h"

namespace quillby {

namespace {

QString upperCased(QStringView name)
{
    return IniLine::nameKey(name);
}

bool isAscii(QStringView name)
{
    for (const QChar c : name) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

char16_t asciiUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}

// The hash of a key's upper case within one section. An ASCII name, the usual one, is
// upper-cased a character at a time without building it; any other is upper-cased whole,
// as it may grow or turn into ASCII.
quint64 upperHash(QStringView name, qsizetype section)
{
    quint64 hash = 14695981039346656037ull ^ (quint64(section) * 0x9E3779B97F4A7C15ull);
    const auto add = [&hash](char16_t c) { hash = (hash ^ c) * 1099511628211ull; };
    if (isAscii(name)) {
        for (const QChar c : name)
            add(asciiUpper(c.unicode()));
    } else {
        for (const QChar c : upperCased(name))
            add(c.unicode());
    }
    return hash;
}

bool sameUpper(QStringView a, QStringView b)
{
    if (!isAscii(a) || !isAscii(b))
        return upperCased(a) == upperCased(b);
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiUpper(a[i].unicode()) != asciiUpper(b[i].unicode()))
            return false;
    }
    return true;
}

} // namespace

SafeModeReader::SafeModeReader(const QString& translationFile)
{
    QByteArray bytes;
    m_read = FileReader::read(translationFile, bytes);
    if (!m_read)
        return;
    m_text = TextCodec::decodeFile(bytes);
    m_entries.reserve(size_t(m_text.size() / 32));

    // Only the first block of each section name is ever reached by a scan from the top.
    qsizetype section = -1;
    const auto readLine = [&](QStringView line) {
        // Every line below a section counts, as a scan from the top reads it.
        const qsizetype equals = line.indexOf(u'=');
        const IniLine::Kind kind = IniLine::classify(line.isEmpty() ? U'\0' : char32_t(line.front().unicode()),
                                                     line.size(), equals >= 0, true);
        if (kind == IniLine::Kind::Section) {
            const QString name = upperCased(IniLine::lookupSectionName(line));
            if (m_sectionIndex.contains(name)) {
                section = -1;
            } else {
                section = m_sectionIndex.size();
                m_sectionIndex.insert(name, section);
            }
            return;
        }
        if (section < 0 || kind != IniLine::Kind::Key)
            return;
        const QStringView key = line.first(equals);
        const quint64 hash = upperHash(key, section);
        if (find(hash, section, key) == nullptr) {
            m_keys.insert(hash, qsizetype(m_entries.size()));
            m_entries.push_back({section, key, line.sliced(equals + 1)});
        }
    };
    TextCodec::forEachLine(QStringView(m_text), readLine);
}

const SafeModeReader::Entry* SafeModeReader::find(quint64 hash, qsizetype section, QStringView key) const
{
    const qsizetype id = m_keys.find(hash, [&](qsizetype candidate) {
        const Entry& entry = m_entries[size_t(candidate)];
        return entry.section == section && sameUpper(entry.key, key);
    });
    return id == detail::NameIndex::kNone ? nullptr : &m_entries[size_t(id)];
}

QString SafeModeReader::ReadKeyDirect(const QString& key, const QString& defaultValue, const QString& section) const
{
    // Keys come section by section: the last section found is asked for again and again.
    if (!m_lastKnown || section != m_lastSection) {
        m_lastKnown = true;
        const auto found = m_sectionIndex.constFind(section);
        m_lastSection = section;
        m_lastNumber = found == m_sectionIndex.constEnd() ? -1 : found.value();
    }
    if (m_lastNumber < 0)
        return defaultValue;
    const Entry* entry = find(upperHash(key, m_lastNumber), m_lastNumber, key);
    return entry ? entry->value.toString() : defaultValue;
}

} // namespace quillby
