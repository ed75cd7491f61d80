#pragma once

#include <QtGlobal>

#include <vector>

namespace quillby::detail {

// Open addressing from the hash of a name to an id (of a line or a section). The names
// themselves stay in the file's text and are compared by the caller, so the table holds
// no copies of them and costs no allocation per name.
class NameIndex
{
public:
    static constexpr qsizetype kNone = -1;

    // The id of the first entry with this hash that equal(id) accepts, or kNone.
    template<typename Equal>
    qsizetype find(quint64 hash, Equal&& equal) const
    {
        if (m_slots.empty())
            return kNone;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.id == kNone)
                return kNone;
            if (slot.hash == hash && equal(slot.id))
                return slot.id;
        }
    }

    void insert(quint64 hash, qsizetype id);

private:
    struct Slot
    {
        quint64 hash = 0;
        qsizetype id = kNone;
    };

    void place(quint64 hash, qsizetype id);
    void rehash(size_t capacity);

    std::vector<Slot> m_slots; // a power of two in size, at most half full
    qsizetype m_count = 0;
};

} // namespace quillby::detail
