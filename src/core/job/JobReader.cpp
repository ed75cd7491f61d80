/*
 * Turns a job's original file into rows and fills each key row's translation from the translated
 * file. TranslationLookup is built once per read. It uses either the safe-mode reader or a parsed
 * IniDocument, and records why the translated file could not be used. read walks the decoded
 * original lines, classifies each one, tracks the current section and reports progress. After all
 * lookups, the normal parse and its bytes are moved into the outcome so the first write can reuse
 * them. translationsOf uses the same lookup to reread translations for rows already loaded.
 */
#include "job/JobReader.h"

#include "ini/FileReader.h"
#include "ini/IniDocument.h"
#include "ini/IniLine.h"
#include "ini/ProfileAccess.h"
#include "ini/TextCodec.h"
#include "job/LanguageFileLine.h"
#include "job/MemoryBudget.h"
#include "job/SafeModeReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <optional>

namespace quillby::JobReader {

namespace {

// Looks up translations in one of the two ways, reading the translated file once per load.
class TranslationLookup
{
public:
    // Leaves both lookups empty when the file is unchosen, missing, not a regular file or
    // unreadable, so every key gets its original back. A missing file adds no problem; each of the
    // other cases adds one sentence.
    TranslationLookup(const QString& translationFile, bool safeMode, QStringList& problems)
    {
        if (!Job::isChosen(translationFile)) {
            problems << QCoreApplication::translate(
                "JobReader", "No translated file is chosen, so no translation can be shown or saved.",
                "LoadNoTranslatedFile");
            return;
        }
        const QFileInfo info(translationFile);
        if (!info.exists())
            return; // a translation not begun yet: every key shows its original
        const QString shown = QDir::toNativeSeparators(translationFile);
        if (!info.isFile()) {
            problems << QCoreApplication::translate(
                            "JobReader",
                            "The translated file \"%1\" is not a file, so no translation can be shown or "
                            "saved.",
                            "LoadTranslatedNotAFile")
                            .arg(shown);
            return;
        }
        // The safe-mode reader is kept even when its read failed, and lookups still go through it.
        if (safeMode) {
            m_safe.emplace(translationFile);
            if (const Result& read = m_safe->readResult(); !read)
                problems << read.error();
            return;
        }
        QByteArray bytes;
        if (Result read = FileReader::read(translationFile, bytes); !read) {
            problems << read.error();
            return;
        }
        // The bytes are kept beside the parse, so they are exactly the text that was parsed.
        m_normal.emplace(IniDocument::fromBytes(bytes, translationFile));
        m_bytes = std::move(bytes);
    }

    // The parse of the translated file and the bytes it stands for, once the rows are read.
    void keepParse(JobReader::Outcome& outcome)
    {
        // Only a normal-mode parse is handed over; in safe mode the outcome's document stays
        // empty. After the move, lookups fall back to originals, so this must come after the last
        // lookup.
        if (!m_normal)
            return;
        outcome.translationBytes = std::move(m_bytes);
        outcome.translationDocument = std::move(m_normal);
        m_normal.reset();
    }

    // sectionUpper is the section's name key from IniLine::nameKey. A key absent from the parse
    // gives back the original, which later marks the row Untranslated.
    QString translation(const QString& sectionUpper, const QString& key, const QString& value) const
    {
        if (m_safe)
            return m_safe->ReadKeyDirect(key, value, sectionUpper);
        if (m_normal) {
            if (std::optional<QString> stored = m_normal->value(sectionUpper, key))
                return *stored;
        }
        return value;
    }

private:
    std::optional<SafeModeReader> m_safe;
    std::optional<IniDocument> m_normal;
    QByteArray m_bytes;
};

// storage owns the decoded text and the returned views point into it, so storage must outlive
// them. A read failure adds a problem and gives no lines, so no rows are made.
QList<QStringView> readLines(const QString& path, QString& storage, QStringList& problems)
{
    QByteArray bytes;
    if (Result read = FileReader::read(path, bytes); !read) {
        problems << read.error();
        return {};
    }
    storage = TextCodec::decodeFile(bytes);
    return TextCodec::splitLines(storage);
}

} // namespace

Outcome read(const Job& job, bool safeMode, std::atomic<int>* percent)
{
    // A relaxed store is enough, because the value is only shown as progress.
    const auto progress = [percent](int value) {
        if (percent)
            percent->store(value, std::memory_order_relaxed);
    };
    Outcome outcome;
    // An unchosen or missing original leaves originalFound false, with a sentence saying which
    // case it was.
    if (!Job::isChosen(job.OriginalFile) || !FileExists(job.OriginalFile)) {
        outcome.problems << (Job::isChosen(job.OriginalFile)
                                 ? QCoreApplication::translate("JobReader", "The original file \"%1\" does not exist.",
                                                               "LoadOriginalMissing")
                                       .arg(QDir::toNativeSeparators(job.OriginalFile))
                                 : QCoreApplication::translate("JobReader", "No original file is chosen.",
                                                               "LoadNoOriginalFile"));
        return outcome;
    }
    // A job too large for the memory is refused before it is read, rather than swapped in.
    if (const QString refusal = MemoryBudget::refusal(job, MemoryBudget::availableBytes()); !refusal.isEmpty()) {
        outcome.problems << refusal;
        return outcome;
    }
    // From here on originalFound is true, even if reading the original then fails and leaves the
    // row list empty.
    outcome.originalFound = true;
    TranslationLookup lookup(job.TranslationFile, safeMode, outcome.problems);
    progress(40); // the translated file is read and parsed: about as much work as the rest

    QString text;
    QString section;
    QString sectionUpper;
    // inSection is passed to classify and becomes true at the first section line. Key rows before
    // that get an empty section.
    bool inSection = false;
    const QList<QStringView> lines = readLines(job.OriginalFile, text, outcome.problems);
    outcome.rows.reserve(lines.size()); // one row a line at most; growing would copy them all
    progress(50);
    qsizetype done = 0;
    for (const QStringView line : lines) {
        // Every 8192 lines, progress is mapped onto 50..100. For example, 16384 of 32768 lines
        // done gives 50 + 25 = 75.
        if (++done % 8192 == 0)
            progress(50 + int(50 * done / lines.size()));
        const LanguageFileLine parsed = LanguageFileLine::classify(line, inSection);
        // Lines of any other kind make no row.
        if (parsed.kind == LanguageFileLine::Section) {
            inSection = true;
            section = parsed.sectionName.toString();
            sectionUpper = IniLine::nameKey(section);
            // A section row keeps its whole line as its original, with an empty key and
            // translation.
            outcome.rows.append({RowKind::Section, section, QString(), line.toString(), QString(), RowState::Section,
                                 QString(), QString()});
        } else if (parsed.kind == LanguageFileLine::Key) {
            JobRow row;
            row.kind = RowKind::Key;
            row.section = section;
            row.key = parsed.key.toString();
            row.original = parsed.value.toString();
            row.translation = lookup.translation(sectionUpper, row.key, row.original);
            // A translation equal to the original, which includes a key missing from the
            // translated file, counts as Untranslated.
            row.state = row.translation == row.original ? RowState::Untranslated : RowState::Translated;
            outcome.rows.append(std::move(row));
        }
    }
    // Handed over only after the loop, because keepParse moves the parse away from the lookup.
    lookup.keepParse(outcome);
    progress(100);
    return outcome;
}

// Returns one text per row in the same order, so texts[i] belongs to rows[i]; section rows get an
// empty string. The name key is rebuilt from each row's section name.
QStringList translationsOf(const Job& job, bool safeMode, const QList<JobRow>& rows, QStringList& problems)
{
    TranslationLookup lookup(job.TranslationFile, safeMode, problems);
    QStringList texts;
    texts.reserve(rows.size());
    for (const JobRow& row : rows)
        texts << (row.isKey() ? lookup.translation(IniLine::nameKey(row.section), row.key, row.original) : QString());
    return texts;
}

} // namespace quillby::JobReader
