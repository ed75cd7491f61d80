// Reads the translation memory's stored values (a block of units, a bucket of the word index,
// a job's digest) from arbitrary bytes, as a damaged database would hand them over, and
// checks that reading never goes outside the value. Then builds a block and a bucket from
// texts drawn from the input and checks that they read back as written.

#include "memory/JobDigest.h"
#include "memory/UnitBlock.h"
#include "memory/WordIndex.h"

#include "FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <vector>

using namespace quillby;

namespace {

// Hands the raw input to every reader as one stored value and calls each reader on it. Besides the
// two explicit checks, the point is that each call stays inside the bytes, whatever sizes or
// counts they claim.
void readDamaged(const QByteArray& bytes)
{
    const int units = UnitBlock::count(bytes);
    UnitBlock::Unit unit;
    // Runs from -1 to one past the claimed count, so the reader sees an index below zero, every
    // valid index, and one index past the end. The cap of 300 keeps a huge claimed count from
    // making a single run slow.
    for (int i = -1; i <= std::min(units, 300); ++i)
        UnitBlock::read(bytes, i, unit);
    // Retiring works on a copy because the input is const and is read again below. Retiring must
    // change bytes in place and never the value's length.
    QByteArray copy = bytes;
    for (int i = 0; i < std::min(units, 300); ++i)
        UnitBlock::retire(copy, i);
    if (copy.size() != bytes.size())
        fuzz::fail("retiring a unit changed the block's size");

    std::vector<WordIndex::Posting> postings;
    // Looks up three words: both extremes, and, when there are at least 12 bytes, the 8 bytes at
    // offset 4 read little-endian. That third word, taken from the input itself, has a chance of
    // matching a word the damaged bucket claims to hold.
    for (const quint64 word :
         {quint64(0), ~quint64(0), bytes.size() >= 12 ? qFromLittleEndian<quint64>(bytes.constData() + 4) : quint64(1)})
        WordIndex::find(bytes, word, postings);
    std::vector<std::pair<quint64, WordIndex::Posting>> entries;
    WordIndex::read(bytes, entries);

    // Every entry the digest lists must be found again by its own name, however the digest was
    // damaged.
    const JobDigest digest = JobDigest::fromBytes(bytes);
    for (const JobDigest::Entry& entry : digest.entries()) {
        if (!digest.find(entry.name))
            fuzz::fail("a digest entry cannot be found");
    }
}

QString text(FuzzedDataProvider& data)
{
    // Up to 64 bytes, which need not be valid UTF-8.
    const std::string bytes = data.ConsumeRandomLengthString(64);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

void roundTrip(FuzzedDataProvider& data)
{
    QList<MemoryUnit> units;
    // The loop stops when the input runs out, so fewer units than count may be made, possibly
    // none. The checks compare against units.size(), not count.
    const int count = data.ConsumeIntegralInRange(1, 70);
    for (int i = 0; i < count && data.remaining_bytes() > 0; ++i)
        units.append({text(data), text(data), QStringLiteral("it"), QString(), text(data), text(data),
                      data.ConsumeIntegral<qint64>()});
    // The pointers stay valid because units is not changed again before encode has used them.
    QList<const MemoryUnit*> pointers;
    for (const MemoryUnit& unit : units)
        pointers.append(&unit);
    // The 7 is what a unit whose confirmed value is zero reads back as. The comparison below
    // expects exactly that.
    const QByteArray block = UnitBlock::encode(pointers, 7);
    if (UnitBlock::count(block) != units.size())
        fuzz::fail("a block's count is not its units'");
    WordIndex index(u"it");
    for (qsizetype i = 0; i < units.size(); ++i) {
        UnitBlock::Unit read;
        if (!UnitBlock::read(block, int(i), read))
            fuzz::fail("a unit just written cannot be read");
        // Texts go in as UTF-8: what the input had that is no text comes back replaced.
        const MemoryUnit& unit = units[i];
        // Both sides go through UTF-8, so the comparison asks only for what an encoding in UTF-8
        // can keep.
        const auto same = [](const QString& a, const QString& b) {
            return QString::fromUtf8(a.toUtf8()) == QString::fromUtf8(b.toUtf8());
        };
        if (!same(read.section, unit.section) || !same(read.key, unit.key) || !same(read.original, unit.original) ||
            !same(read.translation, unit.translation) || read.confirmed != (unit.confirmed ? unit.confirmed : 7) ||
            read.retired)
            fuzz::fail("a unit reads back otherwise", unit.original);
        // Units are numbered from 1 in the index: unit i is added as i + 1, and the postings are
        // checked for i + 1 below.
        index.add(quint32(i + 1), unit.original);
    }
    QList<std::pair<int, QByteArray>> buckets = index.buckets();
    for (qsizetype i = 0; i < units.size(); ++i) {
        int words = 0;
        // wordsOf also gives the original's word count, which a posting keeps in a byte. An
        // original of 300 words must therefore give a posting whose words is 255.
        for (const quint64 word : WordIndex::wordsOf(u"it", units[i].original, &words)) {
            std::vector<WordIndex::Posting> postings;
            // Only the bucket numbered bucketOf(word) is searched. A find that fails there counts
            // as a damaged bucket, while a found word appends its postings.
            for (const auto& [bucket, value] : std::as_const(buckets)) {
                if (bucket == WordIndex::bucketOf(word) && !WordIndex::find(value, word, postings))
                    fuzz::fail("a bucket just written is damaged");
            }
            bool found = false;
            for (const WordIndex::Posting& posting : postings)
                found = found || (posting.unit == quint32(i + 1) && posting.words == quint8(std::min(words, 255)));
            if (!found)
                fuzz::fail("a word of an original does not find its unit", units[i].original);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The same input serves twice: first whole, as a damaged value, then as the source of the
    // round trip's draws.
    readDamaged(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    FuzzedDataProvider provider(data, size);
    roundTrip(provider);
    return 0;
}
