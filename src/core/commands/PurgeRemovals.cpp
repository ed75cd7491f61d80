/*
 * Counts what a purge would drop from the translated file and phrases it as one sentence. count
 * hashes the folded section and key names of the job's key rows into two sorted lists, then reads
 * the file line by line and looks each section and key line up in them. A key line that finds its
 * row marks that row, so a later line of the same key counts as repeated. describe turns the
 * nonzero counts into one list, joined with commas and a final "and".
 */
#include "commands/PurgeRemovals.h"

#include "ini/FileReader.h"
#include "ini/FoldedName.h"
#include "ini/IniLine.h"
#include "ini/TextCodec.h"
#include "job/JobStore.h"
#include "localisation/CountedPhrase.h"

#include <QCoreApplication>
#include <QMultiHash>

#include <algorithm>
#include <vector>

namespace quillby {

namespace {

using detail::queryName;
using detail::sameName;

// Names as the normal way of reading matches them: without case or surrounding spaces. The
// hashes and comparisons fold as they go, so a large job costs no copy of its names.
quint64 sectionHash(QStringView section)
{
    return detail::hashName(queryName(section));
}

quint64 keyHash(QStringView section, QStringView key)
{
    // The section hash is multiplied before the XOR, so swapping a section's and a key's names
    // does not usually give the same hash; any collision is settled by the name checks in findRow.
    return sectionHash(section) * 0x9e3779b97f4a7c15ULL ^ detail::hashName(queryName(key));
}

bool sameNames(QStringView a, QStringView b)
{
    return sameName(queryName(a), queryName(b));
}

using Names = std::vector<std::pair<quint64, int>>; // hash, row; sorted

// The first row of names whose name is given; -1 for none.
template<typename Same>
int findRow(const Names& names, quint64 hash, Same&& same)
{
    // Entries sort by hash, then row, so {hash, 0} lands before every entry of that hash and the
    // walk meets rows in ascending order, returning the lowest row whose name really matches.
    auto it = std::lower_bound(names.begin(), names.end(), std::pair<quint64, int>{hash, 0});
    for (; it != names.end() && it->first == hash; ++it) {
        if (same(it->second))
            return it->second;
    }
    return -1;
}

// Calls take(line) for each line of a file's bytes, decoded a line at a time where the
// encoding allows, so that a large file is never held as text whole.
template<typename Take>
void forEachFileLine(const QByteArray& bytes, Take&& take)
{
    const TextEncoding encoding = TextCodec::detect(bytes);
    // UTF-16 text is decoded whole before it is split; other encodings skip their BOM and decode
    // each line on its own.
    if (TextCodec::isUtf16(encoding)) {
        const QString text = TextCodec::decodeFile(bytes);
        TextCodec::forEachLine(QStringView(text), take);
        return;
    }
    const QByteArrayView body = QByteArrayView(bytes).sliced(TextCodec::bomLength(encoding));
    TextCodec::forEachLine(body, [&](QByteArrayView line) { take(QStringView(TextCodec::decode(line, encoding))); });
}

} // namespace

PurgeRemovals PurgeRemovals::count(const JobStore& store)
{
    PurgeRemovals removals;
    QByteArray bytes;
    if (!Job::isChosen(store.job().TranslationFile) || !FileReader::read(store.job().TranslationFile, bytes))
        return removals;
    // A purge writes every key row of the original under its section.
    Names keptSections;
    Names keptKeys;
    for (int row = 1; row <= store.rowCount(); ++row) {
        const JobRow& target = store.row(row);
        if (!target.isKey())
            continue;
        keptSections.push_back({sectionHash(target.section), row});
        keptKeys.push_back({keyHash(target.section, target.key), row});
    }
    std::sort(keptSections.begin(), keptSections.end());
    std::sort(keptKeys.begin(), keptKeys.end());
    // A key is known by the first row of its name, and seen once that row's key was met.
    std::vector<bool> seen(std::size_t(store.rowCount()) + 1);
    QMultiHash<quint64, QString> goneSections;
    // The line view lasts for one callback only, while section must stay valid for the key lines
    // that follow, so the section line is copied here.
    QString sectionLine;
    QStringView section;
    bool afterFirstSection = false;
    forEachFileLine(bytes, [&](QStringView line) {
        switch (IniLine::classify(line, afterFirstSection)) {
        case IniLine::Kind::Section: {
            afterFirstSection = true;
            sectionLine = line.toString();
            section = detail::sectionNameOfLine(sectionLine);
            const quint64 hash = sectionHash(section);
            const auto sameSection = [&](int row) { return sameNames(store.row(row).section, section); };
            if (findRow(keptSections, hash, sameSection) >= 0)
                break;
            bool counted = false;
            // Equal hashes are compared by name, so a stray section heading met twice is counted
            // once.
            for (auto it = goneSections.constFind(hash); it != goneSections.cend() && it.key() == hash; ++it)
                counted = counted || sameNames(*it, section);
            if (!counted)
                goneSections.insert(hash, section.toString());
            break;
        }
        case IniLine::Kind::Key: {
            // The key is the text before the first '='.
            const QStringView key = line.left(line.indexOf(QLatin1Char('=')));
            const int row = findRow(keptKeys, keyHash(section, key), [&](int at) {
                return sameNames(store.row(at).key, key) && sameNames(store.row(at).section, section);
            });
            // A key line that appears three times in the file, with its key in the original,
            // counts 2 repeated keys.
            if (row < 0)
                ++removals.keys;
            else if (seen[std::size_t(row)])
                ++removals.repeatedKeys;
            else
                seen[std::size_t(row)] = true;
            break;
        }
        case IniLine::Kind::Other:
            // trimmed() drops all whitespace, so a line of tabs also counts as blank.
            if (line.trimmed().isEmpty())
                ++removals.blanks;
            else
                ++removals.comments;
            break;
        }
    });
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
    // With comments=3, blanks=1 and keys=2 this gives "3 comment lines, 1 blank line and 2 keys
    // the original does not have"; a single part stands alone.
    const QString list = parts.isEmpty() ? last
                                         : QCoreApplication::translate("PurgeRemovals", "%1 and %2", "ListLastTwo")
                                               .arg(parts.join(QStringLiteral(", ")), last);
    return QCoreApplication::translate("PurgeRemovals", "It removes %1.", "PurgeRemoves").arg(list);
}

} // namespace quillby
