/*
 * Splits texts into words and compares them word by word. words() records where each word sits,
 * and distances() fills a full edit-distance table over two word lists. similarity() reads the
 * last cell of that table, while changedWords() walks back through it. Words are compared exactly,
 * case included, by slicing the texts at the recorded positions.
 */
#include "memory/WordDiff.h"

#include <algorithm>
#include <vector>

namespace quillby::WordDiff {

namespace {

// The edit distance table of two word lists, row by row: cell (i, j) is the distance of the
// first i words of a to the first j words of b.
std::vector<int> distances(QStringView a, const QList<Word>& aw, QStringView b, const QList<Word>& bw)
{
    const qsizetype n = aw.size();
    const qsizetype m = bw.size();
    // Row-major with m + 1 cells per row: n words against m take (n + 1) × (m + 1) ints, so time
    // and memory grow with the product of the word counts.
    std::vector<int> table(std::size_t((n + 1) * (m + 1)));
    auto at = [&](qsizetype i, qsizetype j) -> int& { return table[std::size_t(i * (m + 1) + j)]; };
    for (qsizetype i = 0; i <= n; ++i)
        at(i, 0) = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        at(0, j) = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        const QStringView wa = a.sliced(aw[i - 1].start, aw[i - 1].length);
        for (qsizetype j = 1; j <= m; ++j) {
            const bool same = wa == b.sliced(bw[j - 1].start, bw[j - 1].length);
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + (same ? 0 : 1)});
        }
    }
    return table;
}

} // namespace

QList<Word> words(QStringView text)
{
    QList<Word> found;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        const bool word = isWordCharacter(text[i]);
        const qsizetype start = i;
        // A word ends at a space, or where letters and digits give way to other characters or
        // back: "Hello, world..." gives "Hello", ",", "world" and "...".
        while (i < text.size() && !text[i].isSpace() && isWordCharacter(text[i]) == word)
            ++i;
        found.append({start, i - start});
    }
    return found;
}

int similarity(QStringView a, QStringView b)
{
    if (a == b)
        return 100;
    const QList<Word> aw = words(a);
    const QList<Word> bw = words(b);
    const qsizetype longest = std::max(aw.size(), bw.size());
    // Both texts hold only spaces, yet they are not equal.
    if (longest == 0)
        return 99;
    const int distance = distances(a, aw, b, bw).back();
    // distance never exceeds the longer count, so percent stays in 0..100. For "Save file" against
    // "Save the file", longest is 3 and distance is 1, giving 100 × 2 / 3 = 66.
    const int percent = int(100 * (longest - distance) / longest);
    return std::min(percent, 99);
}

QList<Word> changedWords(QStringView text, QStringView other)
{
    const QList<Word> tw = words(text);
    const QList<Word> ow = words(other);
    const std::vector<int> table = distances(text, tw, other, ow);
    const qsizetype m = ow.size();
    auto at = [&](qsizetype i, qsizetype j) { return table[std::size_t(i * (m + 1) + j)]; };
    QList<Word> changed;
    // Back from the end along one path of least cost: a word kept costs nothing.
    qsizetype i = tw.size();
    qsizetype j = m;
    while (i > 0) {
        if (j > 0) {
            const bool same =
                text.sliced(tw[i - 1].start, tw[i - 1].length) == other.sliced(ow[j - 1].start, ow[j - 1].length);
            if (same && at(i, j) == at(i - 1, j - 1)) {
                --i;
                --j;
                continue;
            }
            // An extra word of other is skipped without marking anything in text; once j reaches
            // 0, every remaining word of text is marked as changed.
            if (at(i, j) == at(i, j - 1) + 1) {
                --j;
                continue;
            }
            if (at(i, j) == at(i - 1, j - 1) + 1) {
                changed.prepend(tw[i - 1]);
                --i;
                --j;
                continue;
            }
        }
        changed.prepend(tw[i - 1]);
        --i;
    }
    return changed;
}

} // namespace quillby::WordDiff
