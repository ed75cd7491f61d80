// Loads arbitrary jobs in normal and in safe mode and checks that the two agree where they
// must: on translated files whose section and key names have no spaces around them and no
// repeats (by upper case). There normal mode finds a key exactly when safe mode does, with
// the same value, less the spaces around it. The original is the translated file itself,
// and its upper- and lower-case copies, so that every name is asked for in several cases.

#include "ini/FoldedName.h"
#include "ini/IniLine.h"
#include "ini/TextCodec.h"
#include "job/JobReader.h"

#include <QByteArray>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace quillby;

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

bool spaced(QStringView name)
{
    return detail::trimSpaces(name).size() != name.size();
}

// Names without spaces around them and without repeats, sections and keys in each section.
bool namesMustAgree(const QString& text)
{
    QSet<QString> sections;
    QSet<QString> keys;
    bool skipping = true; // before the first section, or in a repeated one
    bool afterFirstSection = false;
    for (const QStringView line : TextCodec::splitLines(text)) {
        switch (IniLine::classify(line, afterFirstSection)) {
        case IniLine::Kind::Section: {
            afterFirstSection = true;
            // The name both modes look the section up by, not the original's cut: "[] ] " is
            // the spaced name "] ", which only normal mode trims.
            const QStringView name = IniLine::lookupSectionName(line);
            const QString key = IniLine::nameKey(name);
            if (spaced(name) || sections.contains(key))
                return false;
            sections.insert(key);
            keys.clear();
            skipping = false;
            break;
        }
        case IniLine::Kind::Key: {
            const QStringView name = line.first(line.indexOf(u'='));
            const QString key = IniLine::nameKey(name);
            if (!skipping && (spaced(name) || keys.contains(key)))
                return false;
            keys.insert(key);
            break;
        }
        case IniLine::Kind::Other:
            break;
        }
    }
    return true;
}

// Texts as UTF-16 code units in hex: the disagreements are often in characters that print as nothing.
QByteArray units(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2).toHex(' ');
}

[[noreturn]] void fail(const JobRow& row, const QString& normal, const QString& safe)
{
    std::fprintf(stderr, "normal and safe mode disagree on [%s] %s: normal '%s' (%s), safe '%s' (%s)\n",
                 qPrintable(row.section), qPrintable(row.key), qPrintable(normal), units(normal).constData(),
                 qPrintable(safe), units(safe).constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    static QTemporaryDir dir;
    Job job;
    job.OriginalFile = dir.filePath(QStringLiteral("en.lng"));
    job.TranslationFile = dir.filePath(QStringLiteral("it.lng"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = TextCodec::decodeFile(bytes);
    if (!namesMustAgree(text) || !writeFile(job.TranslationFile, bytes))
        return 0;

    for (const QByteArray& original : {bytes, text.toUpper().toUtf8(), text.toLower().toUtf8()}) {
        if (!writeFile(job.OriginalFile, original))
            return 0;
        const JobReader::Outcome normal = JobReader::read(job, false);
        const JobReader::Outcome safe = JobReader::read(job, true);
        if (normal.rows.size() != safe.rows.size())
            std::abort();
        for (qsizetype i = 0; i < normal.rows.size(); ++i) {
            const JobRow& row = normal.rows[i];
            if (!row.isKey() || spaced(row.section) || spaced(row.key))
                continue;
            const QString fromSafe = detail::trimSpaces(safe.rows[i].translation).toString();
            if (row.translation != fromSafe)
                fail(row, row.translation, fromSafe);
        }
    }
    return 0;
}
