/*
 * Checks SafeModeReader::ReadKeyDirect against a plain reference that rereads and rescans the
 * whole file for every lookup. The reference decodes the file with TextCodec and finds the first
 * section line whose nameKey equals the requested section. It then returns the value of the first
 * matching key before the next section. queriesFor builds every section and key pairing from the
 * file's own spellings plus absent names. differenceFromRescan asks both readers each pairing and
 * reports the first mismatch.
 */
#include "ReferenceRescan.h"

#include "ini/IniLine.h"
#include "ini/TextCodec.h"
#include "job/SafeModeReader.h"

#include <QStringList>

#include <QFile>

namespace quillby::test {

namespace {

// Without the first and the last character, once blanks after a closing "]" are dropped; a
// surrogate pair is one character.
QStringView sectionNameOfLine(QStringView line)
{
    // Trailing blanks are dropped only when the line then ends in "]". So "[Main]  " gives "Main",
    // while "[Main" keeps its last letter as the closing character and gives "Mai".
    QStringView stripped = line;
    while (!stripped.isEmpty() && (stripped.back() == u' ' || stripped.back() == u'\t'))
        stripped.chop(1);
    if (stripped.endsWith(u']'))
        line = stripped;
    if (line.size() < 2)
        return {};
    // A surrogate pair at the end counts as one character, so two code units are cut.
    const bool pairAtEnd = line.size() >= 3 && line.back().isLowSurrogate() && line[line.size() - 2].isHighSurrogate();
    return line.mid(1, line.size() - (pairAtEnd ? 3 : 2));
}

} // namespace

QString referenceReadKeyDirect(const QString& file, const QString& key, const QString& defaultValue,
                               const QString& section)
{
    const QString upperKey = IniLine::nameKey(key);
    QString result = defaultValue;

    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return result;
    const QString text = TextCodec::decodeFile(in.readAll());
    QList<QStringView> lines = TextCodec::splitLines(text);
    if (lines.isEmpty())
        lines.append(QStringView()); // the first read of an empty file yields an empty line

    qsizetype next = 0;
    bool found = false;
    while (true) {
        // The loop body runs at least once, so the single empty line of an empty file is still
        // checked. Only the first matching section is searched.
        const QStringView line = lines[next++];
        if (line.startsWith(QLatin1Char('['))) {
            const QStringView name = sectionNameOfLine(line);
            if (IniLine::nameKey(name) == section) {
                found = true;
                break;
            }
        }
        if (next >= lines.size())
            break;
    }
    if (!found)
        return result;

    // Blank lines and lines without '=' are skipped, and the next "[" line ends the section. The
    // value is everything after the first '=', spaces included.
    while (next < lines.size()) {
        const QStringView line = lines[next++];
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('[')))
            break;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        // The key is normalised with nameKey, while the section is compared as passed.
        if (IniLine::nameKey(line.first(equals)) == upperKey) {
            result = line.sliced(equals + 1).toString();
            break;
        }
    }
    return result;
}

namespace {

struct Query
{
    QString section; // upper case, as the loader passes it
    QString key;
};

QList<Query> queriesFor(const QByteArray& bytes)
{
    // "MISSING", "missing" and the empty strings add queries for names the file lacks.
    QStringList sections = {QStringLiteral("MISSING"), QString()};
    QStringList keys = {QStringLiteral("missing"), QString()};
    const QString text = TextCodec::decodeFile(bytes);
    for (const QStringView line : TextCodec::splitLines(text)) {
        if (line.startsWith(QLatin1Char('['))) {
            sections << IniLine::nameKey(sectionNameOfLine(line));
        } else if (const qsizetype equals = line.indexOf(QLatin1Char('=')); equals >= 0) {
            const QString key = line.first(equals).toString();
            // Each key is queried as spelled, lower-cased and trimmed to exercise case and blank
            // handling.
            keys << key << key.toLower() << key.trimmed();
        }
    }
    sections.removeDuplicates();
    keys.removeDuplicates();
    QList<Query> queries;
    // Every section is paired with every key, so 3 sections and 4 keys give 12 queries.
    for (const QString& section : std::as_const(sections))
        for (const QString& key : std::as_const(keys))
            queries.append({section, key});
    return queries;
}

} // namespace

QString differenceFromRescan(const QString& file, const QByteArray& bytes)
{
    const SafeModeReader reader(file);
    // A distinct fallback makes "not found" visible in the comparison.
    const QString fallback = QStringLiteral("<default>");
    for (const Query& query : queriesFor(bytes)) {
        const QString fast = reader.ReadKeyDirect(query.key, fallback, query.section);
        const QString slow = referenceReadKeyDirect(file, query.key, fallback, query.section);
        if (fast != slow)
            return QStringLiteral("[%1] %2: fast '%3', rescan '%4'").arg(query.section, query.key, fast, slow);
    }
    return {};
}

} // namespace quillby::test
