#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

namespace quillby {

// The memory's index of the words of originals: for each word of a language, the units
// whose original has it, and how many words each of those originals has.
//
// Each write adds a segment: its words are spread over Buckets buckets by their hash, and
// each bucket is one value, a sorted table of the words' hashes followed by their units. A
// write costs the database a few hundred rows however many words it adds, and a lookup
// reads the one bucket of a word in each segment.
//
// Bucket layout, little-endian: the word count (4 bytes); for each word its hash (8 bytes),
// the index of its first posting and its posting count (4 bytes each); then the postings,
// each a unit (4 bytes) and its original's word count (1 byte, at most 255).
class WordIndex
{
public:
    static constexpr int Buckets = 256;

    struct Posting
    {
        quint32 unit = 0;
        quint8 words = 0;
    };

    // The distinct words of an original as the index knows them: folded to lower case and
    // hashed with the language, so that languages stay apart. words: how many words the
    // original has, repeats counted.
    static std::vector<quint64> wordsOf(QStringView language, QStringView original, int* words = nullptr);
    static int bucketOf(quint64 word) { return int(word >> 56); }

    // A segment of units in one language; units: about how many it will have.
    explicit WordIndex(QStringView language, qsizetype units = 0);
    // Adds one unit's words to the segment being built.
    void add(quint32 unit, QStringView original);
    // The segment's buckets that have words, by bucket number.
    QList<std::pair<int, QByteArray>> buckets();

    // Appends the postings of a word in one bucket's value; false when the value is damaged.
    static bool find(const QByteArray& bucket, quint64 word, std::vector<Posting>& postings);
    // Each word of a bucket's value and its postings, for merging segments.
    static bool read(const QByteArray& bucket, std::vector<std::pair<quint64, Posting>>& entries);
    // A bucket's value from entries sorted by word, then unit.
    static QByteArray encode(const std::vector<std::pair<quint64, Posting>>& entries);

private:
    static quint64 seedOf(QStringView language);
    // The sorted distinct words into words; returns the word count, repeats counted.
    static int hashWords(quint64 seed, QStringView original, std::vector<quint64>& words);

    quint64 m_seed;
    std::vector<quint64> m_words; // reused for each unit
    std::vector<std::pair<quint64, Posting>> m_entries[Buckets];
};

} // namespace quillby
