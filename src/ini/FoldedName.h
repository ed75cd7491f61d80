#pragma once

#include <QString>
#include <QStringView>

namespace quillby::detail {

// A section or key name as lookups see it, trimmed of spaces: the plain ASCII bytes of the
// file where it can be, else text. Names compare and hash by their upper case, the rule of
// IniLine::nameKey() that the literal reader uses too.
struct FoldedName
{
    const char* ascii = nullptr; // when set, the name is these asciiSize bytes
    qsizetype asciiSize = 0;
    QStringView text;
    QString owned; // backs text when the name had to be decoded
};

quint64 hashName(const FoldedName& name);
bool sameName(const FoldedName& a, const FoldedName& b);

// A name the caller asks for.
FoldedName queryName(QStringView text);

// Only spaces count, not tabs.
QStringView trimSpaces(QStringView text);

// IniLine::lookupSectionName().
QStringView sectionNameOfLine(QStringView line);

} // namespace quillby::detail
