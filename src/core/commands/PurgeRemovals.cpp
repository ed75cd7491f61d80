#include "commands/PurgeRemovals.h"

#include "ini/FileReader.h"
#include "ini/FoldedName.h"
#include "ini/IniLine.h"
#include "ini/TextCodec.h"
#include "job/JobStore.h"
#include "localisation/CountedPhrase.h"

#include <QCoreApplication>
#include <QSet>

namespace quillby {

namespace {

// Names as the normal way of reading matches them: without case or surrounding spaces.
QString folded(QStringView name)
{
    return IniLine::nameKey(detail::trimSpaces(name));
}

QString keyOf(const QString& section, QStringView key)
{
    return section + QChar(0) + folded(key);
}

} // namespace

PurgeRemovals PurgeRemovals::count(const JobStore& store)
{
    PurgeRemovals removals;
    QByteArray bytes;
    if (!Job::isChosen(store.job().TranslationFile) || !FileReader::read(store.job().TranslationFile, bytes))
        return removals;
    // A purge writes every key row of the original under its section.
    QSet<QString> keptSections;
    QSet<QString> keptKeys;
    for (const JobRow& row : store.rows()) {
        if (!row.isKey())
            continue;
        const QString section = folded(row.section);
        keptSections.insert(section);
        keptKeys.insert(keyOf(section, row.key));
    }
    const QString text = TextCodec::decodeFile(bytes);
    QSet<QString> seenKeys;
    QSet<QString> goneSections;
    QString section;
    bool afterFirstSection = false;
    for (const QStringView line : TextCodec::splitLines(text)) {
        switch (IniLine::classify(line, afterFirstSection)) {
        case IniLine::Kind::Section:
            afterFirstSection = true;
            section = folded(detail::sectionNameOfLine(line));
            if (!keptSections.contains(section))
                goneSections.insert(section);
            break;
        case IniLine::Kind::Key: {
            const QString key = keyOf(section, line.left(line.indexOf(QLatin1Char('='))));
            if (!keptKeys.contains(key))
                ++removals.keys;
            else if (seenKeys.contains(key))
                ++removals.repeatedKeys;
            else
                seenKeys.insert(key);
            break;
        }
        case IniLine::Kind::Other:
            if (line.trimmed().isEmpty())
                ++removals.blanks;
            else
                ++removals.comments;
            break;
        }
    }
    removals.sections = int(goneSections.size());
    return removals;
}

QString PurgeRemovals::describe() const
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("PurgeRemovals", text); };
    QStringList parts;
    if (comments)
        parts << countedPhrase(comments, tr("comment line"), tr("comment lines"));
    if (blanks)
        parts << countedPhrase(blanks, tr("blank line"), tr("blank lines"));
    if (keys)
        parts << countedPhrase(keys, tr("key the original does not have"), tr("keys the original does not have"));
    if (repeatedKeys)
        parts << countedPhrase(repeatedKeys, tr("repeated key"), tr("repeated keys"));
    if (sections)
        parts << countedPhrase(sections, tr("section the original does not have"),
                               tr("sections the original does not have"));
    if (parts.isEmpty())
        return tr("It removes no line; it puts the keys in the original's order.");
    const QString last = parts.takeLast();
    const QString list = parts.isEmpty() ? last : tr("%1 and %2").arg(parts.join(QStringLiteral(", ")), last);
    return tr("It removes %1.").arg(list);
}

} // namespace quillby
