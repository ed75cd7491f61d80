/*
 * Reads a translated file once into an index from section name to a block of keys, so that later
 * lookups need no file access. Section and key names are folded by IniLine::nameKey. The stored
 * values are views into m_text, so they are valid only while the reader lives.
 */
#include "job/SafeModeReader.h"

#include "ini/IniLine.h"
#include "ini/TextCodec.h"
#include "job/LanguageFileLine.h"

#include <QFile>

namespace quillby {

SafeModeReader::SafeModeReader(const QString& translationFile)
{
    QFile file(translationFile);
    // A file that cannot be opened leaves the index empty, so each lookup returns its default.
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_text = TextCodec::decodeFile(file.readAll());

    // Only the first block of each section name is ever reached by a scan from the top.
    QHash<QString, QStringView>* block = nullptr;
    for (const QStringView line : TextCodec::splitLines(m_text)) {
        // Every line below a section counts, as the scan reads it.
        const LanguageFileLine parsed = LanguageFileLine::classify(line, true);
        if (parsed.kind == LanguageFileLine::Section) {
            const QString name = IniLine::nameKey(parsed.sectionName);
            if (m_sectionIndex.contains(name)) {
                // Keys of a repeated section are skipped, because block stays null until the next
                // new section.
                block = nullptr;
            } else {
                m_sectionIndex.insert(name, m_sections.size());
                m_sections.append(QHash<QString, QStringView>());
                block = &m_sections.last();
            }
            continue;
        }
        if (!block || parsed.kind != LanguageFileLine::Key)
            continue;
        const QString key = IniLine::nameKey(parsed.key);
        // Within a block, the first value of a key wins.
        if (!block->contains(key))
            block->insert(key, parsed.rawValue);
    }
}

QString SafeModeReader::ReadKeyDirect(const QString& key, const QString& defaultValue, const QString& section) const
{
    // The section is looked up as given, so it must already be in nameKey's folded form; only the
    // key is folded here.
    const auto found = m_sectionIndex.constFind(section);
    if (found == m_sectionIndex.constEnd())
        return defaultValue;
    const QHash<QString, QStringView>& keys = m_sections[found.value()];
    const auto value = keys.constFind(IniLine::nameKey(key));
    return value == keys.constEnd() ? defaultValue : value.value().toString();
}

} // namespace quillby
