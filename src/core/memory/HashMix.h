#pragma once

#include <QtGlobal>

namespace quillby {

// The last step of the memory's stored hashes, so that every bit of the input reaches every
// bit of the result (and a bucket taken from the top byte depends on all of it). Hashes in
// memories already written depend on it: it never changes.
constexpr quint64 finalMix(quint64 h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 33);
}

} // namespace quillby
