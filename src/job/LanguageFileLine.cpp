#include "job/LanguageFileLine.h"

namespace quillby {

QStringView trimSpaces(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.sliced(begin, end - begin);
}

QStringView sectionNameOf(QStringView sectionLine)
{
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
    result.key = line.first(equals);
    result.value = trimSpaces(line.sliced(equals + 1));
    return result;
}

} // namespace quillby
