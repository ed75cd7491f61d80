#include "spelling/MisspelledWords.h"

#include "review/TranslationCheck.h"
#include "spelling/SpellChecker.h"

#include <QRegularExpression>
#include <QSet>

namespace quillby::MisspelledWords {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == u'_' || c.isSurrogate();
}

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}

// Ranges that are no words: placeholders and escapes as the checks see them, addresses.
QList<std::pair<qsizetype, qsizetype>> skippedRanges(QStringView text)
{
    QList<std::pair<qsizetype, qsizetype>> ranges;
    for (QStringView token : TranslationCheck::tokens(text)) {
        const qsizetype start = token.data() - text.data();
        ranges.append({start, start + token.size()});
    }
    static const QRegularExpression address(
        QStringLiteral(R"((?:[a-z][a-z0-9+.-]*://|www\.)\S+|[^\s@]+@[^\s@]+\.[^\s@]+)"),
        QRegularExpression::CaseInsensitiveOption);
    auto matches = address.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        ranges.append({match.capturedStart(), match.capturedEnd()});
    }
    return ranges;
}

} // namespace

QList<TextWord> words(QStringView text)
{
    const auto skipped = skippedRanges(text);
    auto skipEnd = [&](qsizetype i) -> qsizetype {
        for (const auto& [start, end] : skipped) {
            if (i >= start && i < end)
                return end;
        }
        return -1;
    };

    QList<TextWord> found;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (const qsizetype end = skipEnd(i); end > i) {
            i = end;
            continue;
        }
        // A single & before a letter is the accelerator; && is a literal ampersand.
        const bool accelerator = text[i] == u'&' && i + 1 < n && text[i + 1] != u'&' && isWordChar(text[i + 1]) &&
                                 (i == 0 || text[i - 1] != u'&');
        if (!isWordChar(text[i]) && !accelerator) {
            i += (text[i] == u'&' && i + 1 < n && text[i + 1] == u'&') ? 2 : 1;
            continue;
        }
        TextWord word;
        word.start = i;
        bool identifier = false;
        while (i < n && skipEnd(i) < 0) {
            const QChar c = text[i];
            if (isWordChar(c)) {
                identifier = identifier || c.isDigit() || c == u'_';
                word.word += c;
            } else if (c == u'&' && i + 1 < n && isWordChar(text[i + 1]) && (i == 0 || text[i - 1] != u'&')) {
                // the accelerator inside a word
            } else if (isApostrophe(c) && !word.word.isEmpty() && i + 1 < n && text[i + 1].isLetter()) {
                word.word += c;
            } else {
                break;
            }
            ++i;
        }
        word.length = i - word.start;
        if (!identifier && !word.word.isEmpty())
            found.append(word);
    }
    return found;
}

QList<TextWord> find(const SpellChecker& checker, QStringView translation, QStringView original)
{
    QList<TextWord> misspelled;
    if (!checker.isOpen())
        return misspelled;
    QSet<QString> inOriginal;
    for (const TextWord& word : words(original))
        inOriginal.insert(word.word.toCaseFolded());

    for (const TextWord& word : words(translation)) {
        if (inOriginal.contains(word.word.toCaseFolded()) || checker.isCorrect(word.word))
            continue;
        // Elisions (l'uomo, dell'acqua, c'est) stand as two words in some dictionaries.
        const qsizetype apostrophe = word.word.indexOf(QRegularExpression(QStringLiteral("['\u2019]")));
        if (apostrophe > 0 && checker.isCorrect(word.word.left(apostrophe + 1)) &&
            checker.isCorrect(word.word.mid(apostrophe + 1)))
            continue;
        misspelled.append(word);
    }
    return misspelled;
}

} // namespace quillby::MisspelledWords
