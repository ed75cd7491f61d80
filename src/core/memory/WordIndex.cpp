/*
 * Builds and reads an index from word hashes to the units whose original holds them. A WordIndex
 * gathers, unit by unit, each original's distinct word hashes into 256 lists chosen by the hash's
 * top byte. buckets() then sorts each list and encodes it as one value, which find() and read()
 * take apart again through BucketView. Hashes come from hashWords(), which splits text as
 * WordDiff::words() does and folds case, so a query word must be hashed with the same language to
 * be found.
 */
#include "memory/WordIndex.h"

#include "memory/HashMix.h"
#include "memory/WordDiff.h"

#include <QtEndian>

#include <algorithm>
#include <array>

namespace quillby {

namespace {

constexpr qsizetype HeaderSize = 4;
constexpr qsizetype WordSize = 8 + 4 + 4;
constexpr qsizetype PostingSize = 4 + 1;

quint64 mix(quint64 h, char16_t c)
{
    // One step per UTF-16 code unit: XOR the character in, then multiply by a fixed constant.
    return (h ^ c) * 0x100000001b3ULL;
}

enum class Kind : quint8
{
    Space,
    Word,
    Other
};

// What a character is to the word splitting of WordDiff::words(); ASCII from a table, as
// nearly every character of a language file's original is.
Kind kindOf(QChar c)
{
    // Evaluated at compile time from the same tests as the non-ASCII path below, so both paths
    // classify alike.
    static constexpr auto ascii = [] {
        std::array<Kind, 128> kinds{};
        for (char16_t u = 0; u < 128; ++u) {
            const QChar q(u);
            kinds[u] = q.isSpace() ? Kind::Space : WordDiff::isWordCharacter(q) ? Kind::Word : Kind::Other;
        }
        return kinds;
    }();
    if (c.unicode() < 128)
        return ascii[c.unicode()];
    return c.isSpace() ? Kind::Space : WordDiff::isWordCharacter(c) ? Kind::Word : Kind::Other;
}

// Sorts a bucket's entries by word, keeping the order of the units of a word: spread by the
// word hash's next byte, then each small run put in order. A comparison sort of the whole
// took a job's import longer than the rest of the index.
void sortByWord(std::vector<std::pair<quint64, WordIndex::Posting>>& entries)
{
    // All entries of one bucket share the hash's top byte (bucketOf), so the spread uses bits 48
    // to 55. starts[k + 1] first counts the entries with byte k; the running sum then turns
    // starts[k] into where run k begins.
    std::size_t starts[257] = {};
    for (const auto& entry : entries)
        ++starts[((entry.first >> 48) & 0xff) + 1];
    for (int i = 1; i <= 256; ++i)
        starts[i] += starts[i - 1];
    std::vector<std::pair<quint64, WordIndex::Posting>> spread(entries.size());
    std::size_t next[256];
    std::copy(starts, starts + 256, next);
    // Entries are placed in input order, so within each run they keep the order add() pushed them
    // in.
    for (const auto& entry : entries)
        spread[next[(entry.first >> 48) & 0xff]++] = entry;
    for (int run = 0; run < 256; ++run) {
        const auto first = spread.begin() + std::ptrdiff_t(starts[run]);
        const auto last = spread.begin() + std::ptrdiff_t(starts[run + 1]);
        const auto byWord = [](const auto& a, const auto& b) { return a.first < b.first; };
        if (last - first > 64) {
            std::stable_sort(first, last, byWord);
            continue;
        }
        // Runs are mostly a handful of entries: an insertion sort, which keeps equal words in order.
        for (auto it = first; it != last; ++it) {
            const auto entry = *it;
            auto at = it;
            for (; at != first && byWord(entry, *(at - 1)); --at)
                *at = *(at - 1);
            *at = entry;
        }
    }
    entries = std::move(spread);
}

} // namespace

quint64 WordIndex::seedOf(QStringView language)
{
    quint64 seed = 0xcbf29ce484222325ULL;
    for (const QChar c : language)
        seed = mix(seed, c.unicode());
    // The trailing 0 marks where the language ends, so a language's characters and a word's
    // characters cannot run together into the same sequence for two different pairs.
    return mix(seed, 0);
}

int WordIndex::hashWords(quint64 seed, QStringView original, std::vector<quint64>& words)
{
    words.clear();
    int count = 0;
    // Split as WordDiff::words() does, hashing as it goes.
    const qsizetype size = original.size();
    qsizetype i = 0;
    while (i < size) {
        const Kind kind = kindOf(original[i]);
        if (kind == Kind::Space) {
            ++i;
            continue;
        }
        quint64 h = seed;
        for (; i < size && kindOf(original[i]) == kind; ++i) {
            const char16_t c = original[i].unicode();
            // ASCII capitals fold by adding 32; any other character goes through QChar::toLower(),
            // one UTF-16 code unit at a time.
            h = mix(h, c < 0x80 ? ((c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c) : original[i].toLower().unicode());
        }
        ++count;
        words.push_back(finalMix(h));
    }
    // Repeats are counted before they are removed: "Save, save" counts three words (Save, comma,
    // save) but leaves two distinct hashes.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return count;
}

std::vector<quint64> WordIndex::wordsOf(QStringView language, QStringView original, int* words)
{
    std::vector<quint64> found;
    const int count = hashWords(seedOf(language), original, found);
    if (words)
        *words = count;
    return found;
}

// Reserves units × 8 / Buckets entries per bucket, about eight words per unit spread evenly: 2560
// units reserve 80 entries in each bucket.
WordIndex::WordIndex(QStringView language, qsizetype units)
    : m_seed(seedOf(language))
{
    // Interface texts have a few words each.
    for (auto& entries : m_entries)
        entries.reserve(std::size_t(units * 8 / Buckets));
}

void WordIndex::add(quint32 unit, QStringView original)
{
    const int count = hashWords(m_seed, original, m_words);
    // The word count is clamped to 255 to fit the posting's one byte; every distinct word of the
    // original gets this same posting.
    const Posting posting{unit, quint8(std::min(count, 255))};
    for (const quint64 word : m_words)
        m_entries[bucketOf(word)].push_back({word, posting});
}

QList<std::pair<int, QByteArray>> WordIndex::buckets()
{
    QList<std::pair<int, QByteArray>> values;
    for (int bucket = 0; bucket < Buckets; ++bucket) {
        std::vector<std::pair<quint64, Posting>>& entries = m_entries[bucket];
        if (entries.empty())
            continue;
        sortByWord(entries);
        values.append({bucket, encode(entries)});
        // The entries are released once encoded, so the segment's words are handed out once: a
        // second call returns only units added since.
        entries = {};
    }
    return values;
}

QByteArray WordIndex::encode(const std::vector<std::pair<quint64, Posting>>& entries)
{
    qsizetype words = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        words += (i == 0 || entries[i].first != entries[i - 1].first) ? 1 : 0;
    // Sized exactly and left uninitialized, because every byte is written below. For example,
    // hashes h1, h1, h2 give 2 words and a value of 4 + 2 × 16 + 3 × 5 = 51 bytes: h1 has first
    // posting 0 and count 2, and h2 has first posting 2 and count 1.
    QByteArray value(HeaderSize + words * WordSize + qsizetype(entries.size()) * PostingSize, Qt::Uninitialized);
    char* out = value.data();
    qToLittleEndian(quint32(words), out);
    char* table = out + HeaderSize;
    char* postings = table + words * WordSize;
    quint32 index = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i == 0 || entries[i].first != entries[i - 1].first) {
            std::size_t end = i;
            while (end < entries.size() && entries[end].first == entries[i].first)
                ++end;
            qToLittleEndian(entries[i].first, table);
            qToLittleEndian(index, table + 8);
            qToLittleEndian(quint32(end - i), table + 12);
            table += WordSize;
        }
        qToLittleEndian(entries[i].second.unit, postings);
        postings[4] = char(entries[i].second.words);
        postings += PostingSize;
        ++index;
    }
    return value;
}

namespace {

// A bucket's value as its parts, checked to lie inside it.
struct BucketView
{
    quint32 words = 0;
    const char* table = nullptr;
    const char* data = nullptr;
    qsizetype postings = 0;

    bool parse(const QByteArray& bucket)
    {
        if (bucket.size() < HeaderSize)
            return false;
        words = qFromLittleEndian<quint32>(bucket.constData());
        // Rejects a word count whose table would not fit in the value. The posting count is then
        // however many whole postings the remaining bytes hold.
        if (words > quint32((bucket.size() - HeaderSize) / WordSize))
            return false;
        table = bucket.constData() + HeaderSize;
        data = table + qsizetype(words) * WordSize;
        postings = (bucket.size() - HeaderSize - qsizetype(words) * WordSize) / PostingSize;
        return true;
    }
    quint64 word(quint32 at) const { return qFromLittleEndian<quint64>(table + qsizetype(at) * WordSize); }
    // Calls take(posting) for each posting of the word at; false when they lie outside the value.
    template<typename Take>
    bool postingsOf(quint32 at, Take&& take) const
    {
        const char* entry = table + qsizetype(at) * WordSize;
        const quint32 first = qFromLittleEndian<quint32>(entry + 8);
        const quint32 count = qFromLittleEndian<quint32>(entry + 12);
        // Summed in 64 bits, so a large first plus count cannot wrap around past the check.
        if (qint64(first) + count > postings)
            return false;
        for (quint32 i = 0; i < count; ++i) {
            const char* posting = data + (qsizetype(first) + i) * PostingSize;
            take(WordIndex::Posting{qFromLittleEndian<quint32>(posting), quint8(posting[4])});
        }
        return true;
    }
};

} // namespace

bool WordIndex::find(const QByteArray& bucket, quint64 word, std::vector<Posting>& postings)
{
    BucketView view;
    if (!view.parse(bucket))
        return false;
    // Binary search of the sorted hashes.
    quint32 low = 0;
    quint32 high = view.words;
    // Ends at the first hash not below word, or at view.words when every hash is smaller.
    while (low < high) {
        const quint32 middle = low + (high - low) / 2;
        if (view.word(middle) < word)
            low = middle + 1;
        else
            high = middle;
    }
    // An absent word is not damage: the call succeeds and appends nothing.
    if (low == view.words || view.word(low) != word)
        return true;
    return view.postingsOf(low, [&](const Posting& posting) { postings.push_back(posting); });
}

bool WordIndex::read(const QByteArray& bucket, std::vector<std::pair<quint64, Posting>>& entries)
{
    BucketView view;
    if (!view.parse(bucket))
        return false;
    for (quint32 w = 0; w < view.words; ++w) {
        const quint64 word = view.word(w);
        // On damage, entries keep the postings already appended for earlier words.
        if (!view.postingsOf(w, [&](const Posting& posting) { entries.push_back({word, posting}); }))
            return false;
    }
    return true;
}

} // namespace quillby
