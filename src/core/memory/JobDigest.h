#pragma once

#include <QByteArray>
#include <QStringView>

#include <vector>

namespace quillby {

// What the memory knows of each key of one job (a translated file in a language): hashes of
// the key's name, original and translation, and the unit that holds them. A load compares
// its keys with the digest and reads only the units of the keys that differ.
class JobDigest
{
public:
    struct Entry
    {
        quint64 name = 0;
        quint64 original = 0;
        quint64 translation = 0;
        quint32 unit = 0;
        quint32 spare = 0;
    };

    static quint64 nameOf(QStringView section, QStringView key);
    static quint64 textOf(QStringView text);

    // An empty digest for a value of another layout.
    static JobDigest fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;

    // nullptr when the digest has no entry of that name.
    const Entry* find(quint64 name) const;
    // Replaces the entry of its name or adds it.
    void set(const Entry& entry);
    void remove(quint64 name);
    qsizetype size() const { return qsizetype(m_entries.size()); }
    const std::vector<Entry>& entries() const { return m_entries; }

    // Puts in entries, in any order and one per name, in place of the digest's own.
    void update(std::vector<Entry> entries);

private:
    std::vector<Entry> m_entries; // sorted by name
};

} // namespace quillby
