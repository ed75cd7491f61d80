/*
 * Adds entries to the table that find() probes: place() puts an entry in the first free slot from
 * its hash on, and rehash() moves every kept entry into a bigger table.
 */
#include "ini/NameIndex.h"

namespace quillby::detail {

void NameIndex::insert(quint64 hash, qsizetype id)
{
    // With 4 entries in 8 slots, a fifth gives 10 > 8, so the table doubles to 16 first.
    if (size_t(m_count + 1) * 2 > m_slots.size())
        rehash(m_slots.empty() ? 8 : m_slots.size() * 2);
    place(hash, id);
    ++m_count;
}

void NameIndex::place(quint64 hash, qsizetype id)
{
    const size_t mask = m_slots.size() - 1;
    size_t i = size_t(hash) & mask;
    while (m_slots[i].id != kNone)
        i = (i + 1) & mask;
    m_slots[i] = Slot{hash, id};
}

void NameIndex::rehash(size_t capacity)
{
    std::vector<Slot> old(capacity);
    old.swap(m_slots);
    for (const Slot& slot : old) {
        if (slot.id != kNone)
            place(slot.hash, slot.id);
    }
}

} // namespace quillby::detail
