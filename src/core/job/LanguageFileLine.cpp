/*
 * Maps IniLine's classification of one line onto a LanguageFileLine, splitting a key line at its
 * first "=" into views of that line.
 */
#include "job/LanguageFileLine.h"

#include "ini/FoldedName.h"
#include "ini/IniLine.h"

namespace quillby {

LanguageFileLine LanguageFileLine::classify(QStringView line, bool afterFirstSection)
{
    LanguageFileLine result;
    switch (IniLine::classify(line, afterFirstSection)) {
    case IniLine::Kind::Section:
        result.kind = Section;
        result.sectionName = IniLine::sectionName(line);
        break;
    case IniLine::Kind::Key: {
        // Every view points into line, so it is valid only while that text lives; value is
        // rawValue trimmed, while key keeps its spaces.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        result.kind = Key;
        result.key = line.first(equals);
        result.rawValue = line.sliced(equals + 1);
        result.value = detail::trimSpaces(result.rawValue);
        break;
    }
    case IniLine::Kind::Other:
        break;
    }
    return result;
}

} // namespace quillby
