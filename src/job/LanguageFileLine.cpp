/*
 * Sorts one line of a language file into a section header, a key with its value, or neither.
 */
#include "job/LanguageFileLine.h"

#include "ini/FoldedName.h"

namespace quillby {

QStringView sectionNameOf(QStringView sectionLine)
{
    // Drops the first and last characters, so "[Menu]" gives "Menu"; a line shorter than two
    // characters gives an empty name.
    return sectionLine.size() < 2 ? QStringView() : sectionLine.sliced(1, sectionLine.size() - 2);
}

LanguageFileLine LanguageFileLine::classify(QStringView line, bool afterFirstSection)
{
    LanguageFileLine result;
    if (line.startsWith(QLatin1Char('['))) {
        result.kind = Section;
        result.sectionName = sectionNameOf(line);
        return result;
    }
    if (!afterFirstSection || line.isEmpty())
        return result;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return result;
    result.kind = Key;
    // The key keeps any spaces before the '=' and only the value is trimmed, so "Save = Speichern"
    // gives "Save " and "Speichern".
    result.key = line.first(equals);
    result.value = detail::trimSpaces(line.sliced(equals + 1));
    return result;
}

} // namespace quillby
