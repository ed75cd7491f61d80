#pragma once

#include "ini/IniLine.h"
#include "ini/IniText.h"

namespace quillby::detail {

// Where the literal way of reading finds a key: the first section line whose name has the
// same upper case (IniLine::nameKey, no trimming but of blanks after "]"), then below it, up to the next section
// line, the first key line whose text before "=" has the same upper case as the key.
struct LiteralPlace
{
    qsizetype keyLine = kNoLine;   // the key line found
    qsizetype blockLast = kNoLine; // the section's last key line, else its section line; kNoLine: no such section
};

template<typename Unit>
LiteralPlace findLiteral(const IniText<Unit>& body, QStringView section, QStringView key)
{
    const QString sectionKey = IniLine::nameKey(section);
    const QString keyKey = IniLine::nameKey(key);
    LiteralPlace place;
    for (qsizetype id = body.first; id != kNoLine; id = body.lines[size_t(id)].next) {
        const Line& line = body.lines[size_t(id)];
        if (line.kind == Kind::Section) {
            if (place.blockLast != kNoLine)
                break;
            const QString text = body.decode(body.content(line), line.length);
            if (IniLine::nameKey(IniLine::lookupSectionName(text)) == sectionKey)
                place.blockLast = id;
        } else if (line.kind == Kind::Key && place.blockLast != kNoLine) {
            place.blockLast = id;
            if (IniLine::nameKey(body.decode(body.content(line), line.eq)) == keyKey) {
                place.keyLine = id;
                break;
            }
        }
    }
    return place;
}

} // namespace quillby::detail
