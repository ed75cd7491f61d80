#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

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
// The same, each word passed on as it is found, for a whole job's check.
void forEachMisspelled(const SpellChecker& checker, QStringView translation, QStringView original,
                       const std::function<void(const TextWord&)>& found);

} // namespace MisspelledWords
} // namespace quillby
