#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace quillby {

class SpellChecker;

// A word in a text: where it stands (an accelerator's & included) and the word itself
// (without it).
struct TextWord
{
    qsizetype start = 0;
    qsizetype length = 0;
    QString word;
};

namespace MisspelledWords {

// The words of text that can be spelled: not placeholders, escapes, addresses, numbers or
// identifiers.
QList<TextWord> words(QStringView text);

// The words of translation that the checker rejects and that the original does not hold
// (names and terms often stay as they are).
QList<TextWord> find(const SpellChecker& checker, QStringView translation, QStringView original);

} // namespace MisspelledWords
} // namespace quillby
