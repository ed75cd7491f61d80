#pragma once

#include <QSyntaxHighlighter>

#include <functional>

namespace quillby {

class SpellChecker;

// Underlines the misspelled words of the translation box as they are typed. Words of the
// row's original are never marked.
class SpellingHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    SpellingHighlighter(QTextDocument* document, const SpellChecker& checker, std::function<QString()> original);

protected:
    void highlightBlock(const QString& text) override;

private:
    const SpellChecker& m_checker;
    std::function<QString()> m_original;
};

} // namespace quillby
