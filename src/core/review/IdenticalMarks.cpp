/*
 * Reads the marks file that belongs to a translated file into a list of marks plus a hash from a
 * folded section and key name to the mark's position. load() must succeed before setMarked(),
 * since m_loaded gates every write. setMarked() changes a copy of the list, writes it whole
 * through toBytes() and AtomicFile, and only then takes the copy and rebuilds the hash.
 */
#include "review/IdenticalMarks.h"

#include "ini/AtomicFile.h"
#include "ini/FileReader.h"
#include "ini/FoldedName.h"
#include "ini/TextCodec.h"
#include "job/Job.h"
#include "job/LanguageFileLine.h"

#include <QCoreApplication>

namespace quillby {

QString IdenticalMarks::pathFor(const QString& translationFile)
{
    // For example "de.ini" gives "de.ini.quillby".
    return translationFile + QStringLiteral(".quillby");
}

QString IdenticalMarks::lookupKey(const QString& section, const QString& key)
{
    // Both names are trimmed and case-folded and joined by a NUL character, so " Menu " and "OK"
    // give "menu", NUL, "ok", and section "ab" with key "c" never meets section "a" with key "bc".
    return detail::trimSpaces(section).toString().toCaseFolded() + QChar(0) +
           detail::trimSpaces(key).toString().toCaseFolded();
}

void IdenticalMarks::clear()
{
    m_path.clear();
    // A failure with an empty message stands for "not loaded": setMarked() refuses until a load
    // succeeds.
    m_loaded = Result::failure(QString());
    m_marks.clear();
    m_index.clear();
}

Result IdenticalMarks::load(const QString& translationFile)
{
    clear();
    if (!Job::isChosen(translationFile)) {
        m_loaded = Result::failure(QCoreApplication::translate(
            "IdenticalMarks", "No translated file is chosen, so no key can be marked as identical on purpose.",
            "MarkNoTranslatedFile"));
        return m_loaded;
    }
    m_path = pathFor(translationFile);
    QByteArray bytes;
    // The read's failure is kept, so setMarked() later refuses and the unreadable file is not
    // replaced.
    if (Result read = FileReader::read(m_path, bytes); !read) {
        m_loaded = read;
        return m_loaded;
    }
    const QString text = TextCodec::decodeFile(bytes);
    QString section;
    // The section name stays empty until the first section line.
    bool inSection = false;
    for (const QStringView line : TextCodec::splitLines(text)) {
        const LanguageFileLine parsed = LanguageFileLine::classify(line, inSection);
        if (parsed.kind == LanguageFileLine::Section) {
            inSection = true;
            section = parsed.sectionName.toString();
        } else if (parsed.kind == LanguageFileLine::Key) {
            const QString key = parsed.key.toString();
            const QString lookup = lookupKey(section, key);
            // The last line of a name wins, as it would have been written last.
            if (const auto found = m_index.constFind(lookup); found != m_index.constEnd())
                m_marks[*found].original = parsed.value.toString();
            else {
                // The hash holds the mark's position in m_marks.
                m_index.insert(lookup, m_marks.size());
                m_marks.append({section, key, parsed.value.toString()});
            }
        }
    }
    m_loaded = Result::success();
    return m_loaded;
}

bool IdenticalMarks::isMarked(const QString& section, const QString& key, const QString& original) const
{
    // With no marks no lookup key needs to be built.
    if (m_marks.isEmpty())
        return false;
    const auto found = m_index.constFind(lookupKey(section, key));
    // The stored original must equal the current one exactly; once the original text changes the
    // row is no longer marked.
    return found != m_index.constEnd() && m_marks[*found].original == original;
}

QByteArray IdenticalMarks::toBytes(const QList<Mark>& marks) const
{
    // Grouped by section, in the order the sections were first marked.
    QList<QString> sections;
    // Grouping by the folded name puts marks for "[Menu]" and "[ menu ]" under one header, written
    // with the first mark's spelling.
    QHash<QString, QList<const Mark*>> bySection;
    for (const Mark& mark : marks) {
        const QString folded = detail::trimSpaces(mark.section).toString().toCaseFolded();
        auto& list = bySection[folded];
        if (list.isEmpty())
            sections.append(folded);
        list.append(&mark);
    }
    // Lines end in CRLF and the text is encoded as UTF-8.
    QString text = QStringLiteral("; Keys whose translation is rightly the same as the original, with the original's "
                                  "text when marked. Written by Quillby.\r\n");
    for (const QString& folded : std::as_const(sections)) {
        const QList<const Mark*>& list = bySection[folded];
        text += QLatin1Char('[') + list.first()->section + QStringLiteral("]\r\n");
        for (const Mark* mark : list)
            text += mark->key + QLatin1Char('=') + mark->original + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

void IdenticalMarks::rebuildIndex()
{
    m_index.clear();
    for (qsizetype i = 0; i < m_marks.size(); ++i)
        m_index.insert(lookupKey(m_marks[i].section, m_marks[i].key), i);
}

Result IdenticalMarks::setMarked(const QString& section, const QString& key, const QString& original, bool marked)
{
    // Writing before a successful load could replace a file whose marks were never read.
    if (!m_loaded)
        return m_loaded;
    // A line break would split a mark over two lines of the file, which would then read back as
    // something else.
    for (const QString& text : {section, key, original}) {
        if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
            return Result::failure(
                QCoreApplication::translate("IdenticalMarks", "A mark cannot hold a line break.", "MarkLineBreak"));
    }
    // A key with '=' or starting with '[' would not read back as the same key in the format above.
    if (key.contains(QLatin1Char('=')) || key.startsWith(QLatin1Char('[')))
        return Result::failure(
            QCoreApplication::translate("IdenticalMarks", "The key \"%1\" cannot be marked.", "MarkRefused").arg(key));

    // Changes go to a copy, so a failed write leaves m_marks and the hash as they were.
    QList<Mark> marks = m_marks;
    const auto found = m_index.constFind(lookupKey(section, key));
    if (marked) {
        // Marking a key again only updates the original it was marked against.
        if (found != m_index.constEnd())
            marks[*found].original = original;
        else
            marks.append({section, key, original});
    } else {
        // Clearing a mark that does not exist succeeds without writing the file.
        if (found == m_index.constEnd())
            return Result::success();
        marks.removeAt(*found);
    }
    if (Result written = AtomicFile::write(m_path, toBytes(marks), AtomicFile::Links::Refuse); !written)
        return written;
    m_marks = std::move(marks);
    // Removing a mark shifts the positions of the later ones, so the whole hash is built again.
    rebuildIndex();
    return Result::success();
}

} // namespace quillby
