#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace quillby {

// One thing a translation seems to have lost or added against its original. Checks are
// hints for the translator: nothing is ever refused because of them.
struct CheckWarning
{
    enum Kind : unsigned
    {
        Placeholders = 1u << 0,     // %s, %d, %1, %1$s, %%, {0}, {name}: the same multiset
        Accelerator = 1u << 1,      // a single & before a letter; && is a literal
        LeadingSpace = 1u << 2,     // white space at the start in one and not the other
        TrailingSpace = 1u << 3,    // white space at the end in one and not the other
        FinalPunctuation = 1u << 4, // final colon, ellipsis or full stop
        EscapeSequences = 1u << 5,  // \n, \t, \r, \\ and \" as written: the same multiset
    };

    Kind kind;
    QString text; // a sentence for the translator
};

namespace TranslationCheck {

// The warnings for a translation against its original, in the order of the kinds above.
// A translation equal to its original has none.
QList<CheckWarning> check(QStringView original, QStringView translation);

// The kinds of check(), as a mask of Kind bits, without building any text: for checking a
// whole job quickly.
unsigned kinds(QStringView original, QStringView translation);

// The placeholders and escape sequences in s, as views into it, in the order they stand:
// what the checks compare, for other code that must leave them alone.
QList<QStringView> tokens(QStringView s);

// The warnings' texts, one per line, for a tooltip.
QString describe(const QList<CheckWarning>& warnings);

} // namespace TranslationCheck
} // namespace quillby
