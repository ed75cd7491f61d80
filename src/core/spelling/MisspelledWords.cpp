#include "spelling/MisspelledWords.h"

#include "review/TranslationCheck.h"
#include "spelling/SpellChecker.h"

#include <QRegularExpression>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <optional>

namespace quillby::MisspelledWords {

namespace {

using Range = std::pair<qsizetype, qsizetype>;
using Ranges = QVarLengthArray<Range, 8>;

bool isWordChar(QChar c)
{
    if (c.unicode() < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    return c.isLetterOrNumber() || c.isMark() || c.isSurrogate();
}

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}

bool mayHoldAddress(QStringView text)
{
    return text.contains(u'@') || text.contains(u"://") || text.contains(u"www.", Qt::CaseInsensitive);
}

bool mayHoldToken(QStringView text)
{
    return text.contains(u'%') || text.contains(u'{') || text.contains(u'\\');
}

// Ranges that are no words, by start: placeholders and escapes as the checks see them,
// addresses. Most texts hold none, and are looked at only for the characters they need.
Ranges skippedRanges(QStringView text)
{
    Ranges ranges;
    if (mayHoldToken(text)) {
        for (QStringView token : TranslationCheck::tokens(text)) {
            const qsizetype start = token.data() - text.data();
            ranges.append({start, start + token.size()});
        }
    }
    if (mayHoldAddress(text)) {
        static const QRegularExpression address(
            QStringLiteral(R"((?:[a-z][a-z0-9+.-]*://|www\.)\S+|[^\s@]+@[^\s@]+\.[^\s@]+)"),
            QRegularExpression::CaseInsensitiveOption);
        auto matches = address.globalMatch(text);
        while (matches.hasNext()) {
            const auto match = matches.next();
            ranges.append({match.capturedStart(), match.capturedEnd()});
        }
        std::sort(ranges.begin(), ranges.end());
    }
    return ranges;
}

// Calls found(word) for each word of text, in order.
template<typename Found>
void forEachWord(QStringView text, Found&& found)
{
    const Ranges skipped = skippedRanges(text);
    qsizetype passed = 0; // ranges before this one end before the position asked
    auto skipEnd = [&](qsizetype i) -> qsizetype {
        while (passed < skipped.size() && skipped[passed].second <= i)
            ++passed;
        for (qsizetype r = passed; r < skipped.size() && skipped[r].first <= i; ++r) {
            if (i < skipped[r].second)
                return skipped[r].second;
        }
        return -1;
    };
    // A single & before a word character is an accelerator; && is a literal ampersand.
    auto isAccelerator = [&](qsizetype i) {
        return text[i] == u'&' && i + 1 < text.size() && text[i + 1] != u'&' && isWordChar(text[i + 1]) &&
               (i == 0 || text[i - 1] != u'&');
    };

    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (const qsizetype end = skipEnd(i); end > i) {
            i = end;
            continue;
        }
        if (!isWordChar(text[i]) && !isAccelerator(i)) {
            i += (text[i] == u'&' && i + 1 < n && text[i + 1] == u'&') ? 2 : 1;
            continue;
        }
        const qsizetype start = i;
        qsizetype letters = 0;
        bool accelerator = false;
        bool identifier = false;
        while (i < n && skipEnd(i) < 0) {
            const QChar c = text[i];
            if (isWordChar(c)) {
                identifier = identifier || c.isDigit() || c == u'_';
                ++letters;
            } else if (isAccelerator(i)) {
                accelerator = true;
            } else if (!isApostrophe(c) || letters == 0 || i + 1 >= n || !text[i + 1].isLetter()) {
                break;
            }
            ++i;
        }
        if (identifier || letters == 0)
            continue;
        TextWord word;
        word.start = start;
        word.length = i - start;
        // Every & left inside is an accelerator: another one ends the word.
        word.word = text.sliced(start, word.length).toString();
        if (accelerator)
            word.word.remove(QLatin1Char('&'));
        found(std::move(word));
    }
}

} // namespace

QList<TextWord> words(QStringView text)
{
    QList<TextWord> found;
    forEachWord(text, [&found](TextWord&& word) { found.append(std::move(word)); });
    return found;
}

void forEachMisspelled(const SpellChecker& checker, QStringView translation, QStringView original,
                       const std::function<void(const TextWord&)>& found)
{
    // Every word of a text equal to its original stands in the original.
    if (!checker.isOpen() || translation == original)
        return;
    // Most words are spelled right, and most wrong ones are not in the original: its words are
    // gathered only when a wrong one stands in its text somewhere, or an accelerator could
    // split one there.
    const bool mayHoldSplitWords = original.contains(u'&');
    std::optional<QSet<QString>> inOriginal;
    forEachWord(translation, [&](TextWord&& word) {
        if (checker.isCorrect(word.word))
            return;
        if (mayHoldSplitWords || original.contains(word.word, Qt::CaseInsensitive)) {
            if (!inOriginal) {
                inOriginal.emplace();
                forEachWord(original,
                            [&inOriginal](TextWord&& known) { inOriginal->insert(known.word.toCaseFolded()); });
            }
            if (inOriginal->contains(word.word.toCaseFolded()))
                return;
        }
        // Elisions (l'uomo, dell'acqua, c'est) stand as two words in some dictionaries.
        const auto apostrophe = std::find_if(word.word.cbegin(), word.word.cend(), isApostrophe);
        const qsizetype at = apostrophe - word.word.cbegin();
        if (apostrophe != word.word.cend() && at > 0 && checker.isCorrect(word.word.left(at + 1)) &&
            checker.isCorrect(word.word.mid(at + 1)))
            return;
        found(word);
    });
}

QList<TextWord> find(const SpellChecker& checker, QStringView translation, QStringView original)
{
    QList<TextWord> misspelled;
    forEachMisspelled(checker, translation, original, [&misspelled](const TextWord& word) { misspelled.append(word); });
    return misspelled;
}

} // namespace quillby::MisspelledWords
