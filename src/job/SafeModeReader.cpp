#include "job/SafeModeReader.h"

#include "ini/FileReader.h"
#include "ini/TextCodec.h"
#include "job/LanguageFileLine.h"

namespace quillby {

SafeModeReader::SafeModeReader(const QString& translationFile)
{
    QByteArray bytes;
    if (!FileReader::read(translationFile, bytes))
        return;
    m_text = TextCodec::decodeFile(bytes);

    // Only the first block of each section name is ever reached by a scan from the top.
    QHash<QString, QStringView>* block = nullptr;
    for (const QStringView line : TextCodec::splitLines(m_text)) {
        if (line.startsWith(QLatin1Char('['))) {
            const QString name = sectionNameOf(line).toString().toUpper();
            if (m_sectionIndex.contains(name)) {
                block = nullptr;
            } else {
                m_sectionIndex.insert(name, m_sections.size());
                m_sections.append(QHash<QString, QStringView>());
                block = &m_sections.last();
            }
            continue;
        }
        if (!block)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.first(equals).toString().toUpper();
        if (!block->contains(key))
            block->insert(key, line.sliced(equals + 1));
    }
}

QString SafeModeReader::ReadKeyDirect(const QString& key, const QString& defaultValue, const QString& section) const
{
    const auto found = m_sectionIndex.constFind(section);
    if (found == m_sectionIndex.constEnd())
        return defaultValue;
    const QHash<QString, QStringView>& keys = m_sections[found.value()];
    const auto value = keys.constFind(key.toUpper());
    return value == keys.constEnd() ? defaultValue : value.value().toString();
}

} // namespace quillby
