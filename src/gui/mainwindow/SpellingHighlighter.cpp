/*
 * Underlines misspellings block by block. For each block Qt asks it to highlight, it gets the
 * block's misspelled words from MisspelledWords, excluding the words of the current row's
 * original, and gives each a red spell-check underline.
 */
#include "mainwindow/SpellingHighlighter.h"

#include "spelling/MisspelledWords.h"
#include "spelling/SpellChecker.h"

namespace quillby {

SpellingHighlighter::SpellingHighlighter(QTextDocument* document, const SpellChecker& checker,
                                         std::function<QString()> original)
    : QSyntaxHighlighter(document)
    , m_checker(checker)
    , m_original(std::move(original))
{}

void SpellingHighlighter::highlightBlock(const QString& text)
{
    // Without an open dictionary nothing is formatted, so no word is underlined.
    if (!m_checker.isOpen())
        return;
    QTextCharFormat misspelled;
    misspelled.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    misspelled.setUnderlineColor(Qt::red);
    // The callback runs for every block, so the row shown at that moment decides which original's
    // words are spared.
    for (const TextWord& word : MisspelledWords::find(m_checker, text, m_original()))
        setFormat(static_cast<int>(word.start), static_cast<int>(word.length), misspelled);
}

} // namespace quillby
