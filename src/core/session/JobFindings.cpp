/*
 * Lists a job's findings for a report: each key row that is untranslated, its check warnings and
 * misspelled words, and the keys of the translated file that the original lacks. indexLines reads
 * both files once and maps original rows and translated keys to line numbers. collect then walks
 * the store's rows, matches each key by name through firstOf, hands every Finding to the callback,
 * and sums keys, done, marked and extra keys into a Summary. checkNames lists every check name a
 * finding can carry.
 */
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
#include "spelling/RowSpelling.h"

#include <QCoreApplication>
#include <QHash>

namespace quillby::JobFindings {

namespace {

QString tr(const char* text, const char* id)
{
    return QCoreApplication::translate("JobFindings", text, id);
}

QString checkOf(CheckWarning::Kind kind)
{
    // These fixed names go into Finding::check and are never translated.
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

QList<QStringView> linesOf(const QString& path, QString& storage)
{
    QByteArray bytes;
    // An unreadable file gives no lines. The returned views point into storage, which must outlive
    // them.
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
        // inSection turns true at the first section and stays so for every later line passed to
        // classify.
        if (parsed.kind == LanguageFileLine::Section)
            inSection = true;
        if (parsed.kind != LanguageFileLine::Other)
            lines.append(int(i + 1));
    }
    return lines;
}

// The key lines of the translated file, in file order, as views into text.
QList<TranslatedKey> translatedKeys(const QString& translation, QString& text)
{
    QList<TranslatedKey> keys;
    QStringView section;
    bool afterFirstSection = false;
    const QList<QStringView> all = linesOf(translation, text);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QStringView line = all[i];
        switch (IniLine::classify(line, afterFirstSection)) {
        case IniLine::Kind::Section:
            // Keys before the first section keep an empty section view.
            afterFirstSection = true;
            section = detail::sectionNameOfLine(line);
            break;
        case IniLine::Kind::Key:
            keys.append({int(i + 1), section, line.left(line.indexOf(QLatin1Char('=')))});
            break;
        case IniLine::Kind::Other:
            break;
        }
    }
    return keys;
}

} // namespace

bool operator==(const Name& a, const Name& b)
{
    // Names compare through detail::queryName and detail::sameName on both key and section. qHash
    // below is built from the same queryName forms.
    return detail::sameName(detail::queryName(a.key), detail::queryName(b.key)) &&
           detail::sameName(detail::queryName(a.section), detail::queryName(b.section));
}

size_t qHash(const Name& name, size_t seed)
{
    return size_t(detail::hashName(detail::queryName(name.section)) * 0x9E3779B97F4A7C15ULL ^
                  detail::hashName(detail::queryName(name.key))) ^
           seed;
}

QStringList checkNames()
{
    QStringList names;
    for (const CheckWarning::Kind kind :
         {CheckWarning::Placeholders, CheckWarning::Accelerator, CheckWarning::LeadingSpace,
          CheckWarning::TrailingSpace, CheckWarning::FinalPunctuation, CheckWarning::EscapeSequences})
        names << checkOf(kind);
    // The six check kinds come in bit order, then the three names that collect itself uses.
    names << QStringLiteral("spelling") << QStringLiteral("untranslated") << QStringLiteral("extra-key");
    return names;
}

FileLines indexLines(const Job& job)
{
    FileLines lines;
    lines.originalRows = rowLines(job.OriginalFile);
    lines.keys = translatedKeys(job.TranslationFile, lines.translatedText);
    lines.firstOf.reserve(lines.keys.size());
    for (qsizetype i = 0; i < lines.keys.size(); ++i) {
        const Name name{lines.keys[i].section, lines.keys[i].key};
        // For a name on several lines, firstOf keeps the index of its first line.
        if (!lines.firstOf.contains(name)) // the first line is the one read
            lines.firstOf.insert(name, i);
    }
    return lines;
}

Summary collect(const JobSession& session, const FileLines& lines, const std::function<void(const Finding&)>& found)
{
    const JobStore& store = session.store();
    const Job& job = store.job();
    const QList<TranslatedKey>& keys = lines.keys;
    // Indexed like keys: set when a key row of the store claims that line as its name's first
    // line.
    QList<bool> inOriginal(keys.size(), false);

    // Spelling, as the window checks it, where a dictionary for the job's language is installed.
    const RowSpelling& speller = session.spelling();
    const QString spelling = QStringLiteral("spelling");

    // Shared by every finding, so that a job with many of them copies none.
    const QString untranslated = QStringLiteral("untranslated");
    const QString notTranslated = tr("not translated yet", "FindingUntranslated");
    Summary counted;
    Finding finding;
    for (int row = 1; row <= store.rowCount(); ++row) {
        const JobRow& target = store.row(row);
        if (!target.isKey())
            continue;
        ++counted.keys;
        // Stays 0 when the translated file has no line for the key.
        int inTranslation = 0;
        if (const auto inFile = lines.firstOf.constFind({target.section, target.key}); inFile != lines.firstOf.cend()) {
            inOriginal[*inFile] = true;
            inTranslation = keys[*inFile].line;
        }
        finding.section = target.section;
        finding.key = target.key;
        // Marked rows are counted whether or not they are done.
        if (session.progress().isMarked(row))
            ++counted.marked;
        if (!session.isDone(row)) {
            // A key the translated file lacks is found where the original has it.
            finding.file = inTranslation > 0 ? job.TranslationFile : job.OriginalFile;
            // A missing key at row 5 is reported in the original at originalRows[4]. value() gives
            // 0 when the original has fewer rows.
            finding.line = inTranslation > 0 ? inTranslation : lines.originalRows.value(row - 1);
            finding.check = untranslated;
            finding.text = notTranslated;
            found(finding);
            // An untranslated row gets this one finding and no check or spelling findings.
            continue;
        }
        ++counted.done;
        finding.file = job.TranslationFile;
        // The line may be 0 when the translated file has no line for this key.
        finding.line = inTranslation;
        // has() reads the cache. warnings() builds texts afresh, so only rows with warnings pay
        // that cost.
        if (session.warnings().has(row)) {
            for (const CheckWarning& warning : session.warnings().warnings(row)) {
                finding.check = checkOf(warning.kind);
                finding.text = warning.text;
                found(finding);
            }
        }
        for (const RowSpelling::Span& span : speller.spans(row)) {
            finding.check = spelling;
            // The span is cut from the shown translation and its ampersands removed, so "F&ile" is
            // reported as "File".
            const QString word = target.shownTranslation().mid(span.start, span.length).remove(QLatin1Char('&'));
            finding.text = tr("\"%1\" is not in the %2 dictionary", "FindingMisspelled").arg(word, speller.language());
            found(finding);
        }
    }
    const QString extraKey = QStringLiteral("extra-key");
    const QString noSuchKey = tr("the original has no such key; Purge removes it", "FindingExtraKey");
    for (const TranslatedKey& key : keys) {
        // A later line of a name the original has is no extra key: it is the first that counts.
        if (inOriginal[lines.firstOf.value({key.section, key.key})])
            continue;
        ++counted.extraKeys;
        found({job.TranslationFile, key.line, extraKey, detail::trimSpaces(key.section).toString(),
               detail::trimSpaces(key.key).toString(), noSuchKey});
    }
    // Every key row is either done or untranslated.
    counted.untranslated = counted.keys - counted.done;
    return counted;
}

} // namespace quillby::JobFindings
