#pragma once

#include <QStringView>

namespace quillby {

// One line of a language file as the loader reads it, by the rule of IniLine. There is no
// comment syntax: under a section, any line holding "=" is a key line, whatever its first
// character.
struct LanguageFileLine
{
    enum Kind
    {
        Other,
        Section,
        Key
    };

    Kind kind = Other;
    QStringView sectionName; // Section: the line without its first and last character
    QStringView key;         // Key: the text before the first "=", spaces kept
    QStringView value;       // Key: the text after the first "=", without spaces at either end
    QStringView rawValue;    // Key: the text after the first "=", unchanged

    // afterFirstSection: whether a section line came earlier in the file; lines before the
    // first section are never key lines.
    static LanguageFileLine classify(QStringView line, bool afterFirstSection);
};

} // namespace quillby
