#pragma once

#include "memory/MemoryUnit.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace quillby {

// The units of one write, kept together in one value of the memory: for each its section,
// key, original, translation, when it was confirmed and whether a later unit replaced it.
// One value for many units costs the database one row where a row each would cost it
// thousands; each unit can still be read alone, through the offsets at the block's start.
//
// Layout, little-endian: the unit count (4 bytes), each unit's offset (4 bytes each), then
// the units: a flags byte, the confirmation time (8 bytes), and section, key, original and
// translation, each as its UTF-8 length (4 bytes) and bytes.
class UnitBlock
{
public:
    struct Unit
    {
        QString section;
        QString key;
        QString original;
        QString translation;
        qint64 confirmed = 0;
        bool retired = false;
    };

    // confirmed: the time of a unit that gives none.
    static QByteArray encode(const QList<const MemoryUnit*>& units, qint64 confirmed);

    // 0 for a value that is no block.
    static int count(const QByteArray& block);
    // False when the block holds no such unit or is damaged.
    static bool read(const QByteArray& block, int index, Unit& unit);
    // Marks a unit as replaced; false when the block holds no such unit.
    static bool retire(QByteArray& block, int index);
};

} // namespace quillby
