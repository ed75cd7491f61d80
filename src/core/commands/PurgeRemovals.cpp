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
    QStringList parts;
    if (comments)
        parts << countedText("PurgeRemovals", "%n comment line|%n comment lines", "PurgeCommentLines", comments);
    if (blanks)
        parts << countedText("PurgeRemovals", "%n blank line|%n blank lines", "PurgeBlankLines", blanks);
    if (keys)
        parts << countedText("PurgeRemovals", "%n key the original does not have|%n keys the original does not have",
                             "PurgeStrayKeys", keys);
    if (repeatedKeys)
        parts << countedText("PurgeRemovals", "%n repeated key|%n repeated keys", "PurgeRepeatedKeys", repeatedKeys);
    if (sections)
        parts << countedText("PurgeRemovals",
                             "%n section the original does not have|%n sections the original does not have",
                             "PurgeStraySections", sections);
    if (parts.isEmpty())
        return QCoreApplication::translate(
            "PurgeRemovals", "It removes no line; it puts the keys in the original's order.", "PurgeRemovesNothing");
    const QString last = parts.takeLast();
    const QString list = parts.isEmpty() ? last
                                         : QCoreApplication::translate("PurgeRemovals", "%1 and %2", "ListLastTwo")
                                               .arg(parts.join(QStringLiteral(", ")), last);
    return QCoreApplication::translate("PurgeRemovals", "It removes %1.", "PurgeRemoves").arg(list);
}

} // namespace quillby
