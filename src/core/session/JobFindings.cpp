#include "session/JobFindings.h"

#include "ini/FileReader.h"
#include "ini/FoldedName.h"
#include "ini/IniLine.h"
#include "ini/TextCodec.h"
#include "job/LanguageFileLine.h"
#include "review/JobProgress.h"
#include "review/RowWarnings.h"
#include "review/TranslationCheck.h"
#include "session/JobSession.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace quillby::JobFindings {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("JobFindings", text);
}

QString checkOf(CheckWarning::Kind kind)
{
    switch (kind) {
    case CheckWarning::Placeholders:
        return QStringLiteral("placeholders");
    case CheckWarning::Accelerator:
        return QStringLiteral("accelerator");
    case CheckWarning::LeadingSpace:
        return QStringLiteral("leading-space");
    case CheckWarning::TrailingSpace:
        return QStringLiteral("trailing-space");
    case CheckWarning::FinalPunctuation:
        return QStringLiteral("punctuation");
    case CheckWarning::EscapeSequences:
        return QStringLiteral("escapes");
    }
    return QString();
}

// Names as the normal way of reading matches them: without case or surrounding spaces.
QString keyOf(QStringView section, QStringView key)
{
    return IniLine::nameKey(detail::trimSpaces(section)) + QChar(0) + IniLine::nameKey(detail::trimSpaces(key));
}

QList<QStringView> linesOf(const QString& path, QString& storage)
{
    QByteArray bytes;
    if (!FileReader::read(path, bytes))
        return {};
    storage = TextCodec::decodeFile(bytes);
    return TextCodec::splitLines(storage);
}

// The line of each of the original's rows, found as the loader makes rows: one for each
// section or key line, in order.
QList<int> rowLines(const QString& original)
{
    QString text;
    QList<int> lines;
    bool inSection = false;
    const QList<QStringView> all = linesOf(original, text);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const LanguageFileLine parsed = LanguageFileLine::classify(all[i], inSection);
        if (parsed.kind == LanguageFileLine::Section)
            inSection = true;
        if (parsed.kind != LanguageFileLine::Other)
            lines.append(int(i + 1));
    }
    return lines;
}

struct TranslatedKey
{
    int line;
    QString section;
    QString key;
};

// The key lines of the translated file, the first of each name, in file order.
QList<TranslatedKey> translatedKeys(const QString& translation)
{
    QString text;
    QList<TranslatedKey> keys;
    QString section;
    bool afterFirstSection = false;
    const QList<QStringView> all = linesOf(translation, text);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QStringView line = all[i];
        switch (IniLine::classify(line, afterFirstSection)) {
        case IniLine::Kind::Section:
            afterFirstSection = true;
            section = detail::trimSpaces(detail::sectionNameOfLine(line)).toString();
            break;
        case IniLine::Kind::Key:
            keys.append(
                {int(i + 1), section, detail::trimSpaces(line.left(line.indexOf(QLatin1Char('=')))).toString()});
            break;
        case IniLine::Kind::Other:
            break;
        }
    }
    return keys;
}

} // namespace

QStringList checkNames()
{
    QStringList names;
    for (const CheckWarning::Kind kind :
         {CheckWarning::Placeholders, CheckWarning::Accelerator, CheckWarning::LeadingSpace,
          CheckWarning::TrailingSpace, CheckWarning::FinalPunctuation, CheckWarning::EscapeSequences})
        names << checkOf(kind);
    names << QStringLiteral("untranslated") << QStringLiteral("extra-key");
    return names;
}

QList<Finding> collect(const JobSession& session, Summary* summary)
{
    const JobStore& store = session.store();
    const Job& job = store.job();
    const QList<int> originalLines = rowLines(job.OriginalFile);
    QHash<QString, int> translatedLines;
    const QList<TranslatedKey> keys = translatedKeys(job.TranslationFile);
    for (const TranslatedKey& key : keys) {
        const QString name = keyOf(key.section, key.key);
        if (!translatedLines.contains(name))
            translatedLines.insert(name, key.line);
    }

    QList<Finding> findings;
    QSet<QString> originalKeys;
    Summary counted;
    for (int row = 1; row <= store.rowCount(); ++row) {
        const JobRow& target = store.row(row);
        if (!target.isKey())
            continue;
        const QString name = keyOf(target.section, target.key);
        originalKeys.insert(name);
        ++counted.keys;
        const int inTranslation = translatedLines.value(name);
        const QString where = target.section + QLatin1Char('\\') + target.key + QStringLiteral(": ");
        if (session.progress().isMarked(row))
            ++counted.marked;
        if (!session.isDone(row)) {
            // A key the translated file lacks is found where the original has it.
            const bool inFile = inTranslation > 0;
            findings.append({inFile ? job.TranslationFile : job.OriginalFile,
                             inFile ? inTranslation : originalLines.value(row - 1), QStringLiteral("untranslated"),
                             target.section, target.key, where + tr("not translated yet")});
            continue;
        }
        ++counted.done;
        for (const CheckWarning& warning : session.warnings().warnings(row)) {
            findings.append({job.TranslationFile, inTranslation, checkOf(warning.kind), target.section, target.key,
                             where + warning.text});
        }
    }
    for (const TranslatedKey& key : keys) {
        if (originalKeys.contains(keyOf(key.section, key.key)))
            continue;
        ++counted.extraKeys;
        findings.append({job.TranslationFile, key.line, QStringLiteral("extra-key"), key.section, key.key,
                         key.section + QLatin1Char('\\') + key.key + QStringLiteral(": ") +
                             tr("the original has no such key; Purge removes it")});
    }
    counted.untranslated = counted.keys - counted.done;
    if (summary)
        *summary = counted;
    return findings;
}

} // namespace quillby::JobFindings
