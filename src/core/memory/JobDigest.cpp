/*
 * Keeps one job's entries in a vector sorted by the hash of section and key, so find, set and
 * remove are binary searches. The hashes come from textOf, which has no per-run seed, so a digest
 * stored by toBytes still matches the same texts in later runs. fromBytes turns a stored value
 * back into sorted entries. update merges a batch of new entries into the vector in one pass.
 */
#include "memory/JobDigest.h"

#include "memory/HashMix.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace quillby {

namespace {

// A header that a digest of another layout does not have.
const QByteArray Magic = QByteArrayLiteral("QMD3");

// The single order the vector is kept in; find, set, remove and update all rely on it.
bool byName(const JobDigest::Entry& a, const JobDigest::Entry& b)
{
    return a.name < b.name;
}

} // namespace

quint64 JobDigest::textOf(QStringView text)
{
    // A hash of our own, eight bytes at a time: Qt's string hashes are seeded afresh in each
    // run, and a digest is read again in later runs.
    const auto mixed = [](quint64 k) {
        k *= 0x87c37b91114253d5ULL;
        k = (k << 31) | (k >> 33);
        return k * 0x4cf5ad432745937fULL;
    };
    // The UTF-16 code units are hashed as raw bytes: "abc" is 6 bytes, so the loop is skipped and
    // all six bytes go into the tail.
    const char* bytes = reinterpret_cast<const char*>(text.utf16());
    qsizetype left = text.size() * 2;
    // The byte length is mixed in first, so an empty text and one zero character, whose tails are
    // both 0, still hash apart.
    quint64 h = 0x9e3779b97f4a7c15ULL ^ quint64(left);
    for (; left >= 8; left -= 8, bytes += 8) {
        h ^= mixed(qFromLittleEndian<quint64>(bytes));
        h = ((h << 27) | (h >> 37)) * 5 + 0x52dce729;
    }
    quint64 tail = 0;
    for (qsizetype i = 0; i < left; ++i)
        tail |= quint64(quint8(bytes[i])) << (8 * i);
    h ^= mixed(tail);
    return finalMix(h);
}

quint64 JobDigest::nameOf(QStringView section, QStringView key)
{
    // The section hash is multiplied before the key hash is mixed in, so swapping section and key
    // usually gives another name.
    return textOf(section) * 1000003ULL ^ textOf(key);
}

JobDigest JobDigest::fromBytes(const QByteArray& bytes)
{
    JobDigest digest;
    const qsizetype header = Magic.size();
    // An entry is 32 bytes, so 4 magic bytes followed by 64 bytes hold two entries. A missing
    // magic, or a size that is not 4 plus a multiple of 32, gives an empty digest, and so does the
    // magic alone.
    if (!bytes.startsWith(Magic) || bytes.size() == header || (bytes.size() - header) % qsizetype(sizeof(Entry)) != 0)
        return digest;
    digest.m_entries.resize(std::size_t((bytes.size() - header) / qsizetype(sizeof(Entry))));
    std::memcpy(digest.m_entries.data(), bytes.constData() + header, digest.m_entries.size() * sizeof(Entry));
    // A value whose entries are not in order is sorted, so the binary searches still hold.
    if (!std::is_sorted(digest.m_entries.begin(), digest.m_entries.end(), byName))
        std::sort(digest.m_entries.begin(), digest.m_entries.end(), byName);
    return digest;
}

QByteArray JobDigest::toBytes() const
{
    QByteArray bytes = Magic;
    // An empty digest is the magic alone, which fromBytes reads back as empty.
    bytes.append(reinterpret_cast<const char*>(m_entries.data()), qsizetype(m_entries.size() * sizeof(Entry)));
    return bytes;
}

const JobDigest::Entry* JobDigest::find(quint64 name) const
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), Entry{name}, byName);
    // lower_bound gives the first entry whose name is not below name, and that entry is the match
    // only when its name is equal.
    return it != m_entries.end() && it->name == name ? &*it : nullptr;
}

void JobDigest::set(const Entry& entry)
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), entry, byName);
    if (it != m_entries.end() && it->name == entry.name)
        *it = entry;
    else
        m_entries.insert(it, entry);
}

void JobDigest::remove(quint64 name)
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), Entry{name}, byName);
    if (it != m_entries.end() && it->name == name)
        m_entries.erase(it);
}

void JobDigest::update(std::vector<Entry> entries)
{
    if (entries.empty())
        return;
    // For example, own names 1, 3 and 5 merged with new names 4 and 3 give 1, 3 (the new one), 4
    // and 5.
    std::sort(entries.begin(), entries.end(), byName);
    if (m_entries.empty()) {
        m_entries = std::move(entries);
        return;
    }
    std::vector<Entry> merged;
    merged.reserve(m_entries.size() + entries.size());
    auto own = m_entries.cbegin();
    for (const Entry& entry : entries) {
        // Own entries below the next new name are copied as they are; an own entry with the same
        // name is skipped, so the new entry takes its place.
        for (; own != m_entries.cend() && own->name < entry.name; ++own)
            merged.push_back(*own);
        if (own != m_entries.cend() && own->name == entry.name)
            ++own;
        merged.push_back(entry);
    }
    // Own entries above the last new name follow unchanged.
    merged.insert(merged.end(), own, m_entries.cend());
    m_entries = std::move(merged);
}

} // namespace quillby
