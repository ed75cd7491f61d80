#pragma once

#include <QString>
#include <QStringView>

namespace quillby::IniLine {

// The one rule by which every reader here (the engine, the job loader and the literal
// safe-mode reader) tells the lines of a file apart and cuts a section name, so that they
// can never disagree on what a line is:
//  - a line whose first character is "[" is a section line;
//  - after the first section line, any other non-empty line holding "=" is a key line;
//  - every other line is no key and no section.
enum class Kind
{
    Other,
    Section,
    Key
};

// firstUnit: the line's first code unit (any value for an empty line).
constexpr Kind classify(char32_t firstUnit, qsizetype length, bool holdsEquals, bool afterFirstSection)
{
    if (length > 0 && firstUnit == U'[')
        return Kind::Section;
    if (afterFirstSection && length > 0 && holdsEquals)
        return Kind::Key;
    return Kind::Other;
}

Kind classify(QStringView line, bool afterFirstSection);

// The section line without its first and its last character, a surrogate pair counting as
// one character; "" for the line "[". The original's names are cut this way.
QStringView sectionName(QStringView line);

// The name under which a section of the translated file is looked up, in either mode: the
// same, once blanks (spaces, tabs) after a closing "]" are dropped, since hand-edited files
// often have them:
// "[General] " names "General", while "[General] ;x" names "General] ;".
QStringView lookupSectionName(QStringView line);

// Names match without regard to case when their upper-case forms are equal, with the full
// mappings ("ß" and "SS", "ı" and "I" match), half a surrogate pair counting as U+FFFD. This
// is the key under which to compare them.
QString nameKey(QStringView name);

} // namespace quillby::IniLine
