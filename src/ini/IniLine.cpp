/*
 * Shared line rules: classification delegates to the constexpr rule, section names are cut from
 * their lines, and names are folded into comparison keys.
 */
#include "ini/IniLine.h"

namespace quillby::IniLine {

Kind classify(QStringView line, bool afterFirstSection)
{
    return classify(line.isEmpty() ? U'\0' : char32_t(line.front().unicode()), line.size(), line.contains(u'='),
                    afterFirstSection);
}

QStringView sectionName(QStringView line)
{
    // Both "" and "[" give an empty view at the line's end.
    if (line.size() <= 1)
        return line.sliced(line.size());
    const QStringView name = line.sliced(1);
    const qsizetype n = name.size();
    // A closing character outside the Basic Multilingual Plane is two code units, so both are cut.
    if (n >= 2 && name[n - 1].isLowSurrogate() && name[n - 2].isHighSurrogate())
        return name.chopped(2);
    return name.chopped(1);
}

QStringView lookupSectionName(QStringView line)
{
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
        --end;
    // The trim applies only when a "]" is then last: "[A] " becomes "[A]", then "A".
    if (end > 0 && line[end - 1] == u']')
        line = line.first(end);
    return sectionName(line);
}

QString nameKey(QStringView name)
{
    QString key = name.toString().toUpper();
    // Half a surrogate pair is the replacement character, as the decoders show it.
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (!key[i].isSurrogate())
            continue;
        if (key[i].isHighSurrogate() && i + 1 < key.size() && key[i + 1].isLowSurrogate())
            ++i;
        else
            key[i] = QChar::ReplacementCharacter;
    }
    return key;
}

} // namespace quillby::IniLine
