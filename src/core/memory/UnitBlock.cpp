/*
 * Packs a list of memory units into one byte block and reads or retires single units from it. A
 * block starts with the unit count and a table of each unit's byte offset, all little-endian
 * 32-bit numbers. Each unit then holds a flag byte, an 8-byte confirmation time and four
 * length-prefixed UTF-8 texts: section, key, original, translation. Reading checks every offset
 * and length against the block's size, so a damaged block yields false or zero units.
 */
#include "memory/UnitBlock.h"

#include <QStringEncoder>
#include <QtEndian>

namespace quillby {

namespace {

// A retired unit keeps its bytes and only gets this bit set.
constexpr char Retired = 1;
constexpr qsizetype FixedPart = 1 + 8; // flags, confirmation time

quint32 numberAt(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The unit's offset, or -1 when the block holds no such unit.
qsizetype offsetOf(const QByteArray& block, int index)
{
    const int units = UnitBlock::count(block);
    if (index < 0 || index >= units)
        return -1;
    // Unit i's offset sits right after the count, at byte 4 + 4 * i.
    const qsizetype offset = numberAt(block, 4 + 4 * qsizetype(index));
    return offset + FixedPart <= block.size() ? offset : -1;
}

} // namespace

QByteArray UnitBlock::encode(const QList<const MemoryUnit*>& units, qint64 confirmed)
{
    // Written straight into a buffer of the most the texts can take, then cut to size.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    qsizetype bound = 4 + 4 * units.size();
    for (const MemoryUnit* unit : units) {
        // The 16 bytes are the four text lengths; one requiredSpace over all four texts' sizes
        // bounds their UTF-8 together.
        bound += FixedPart + 16 +
                 utf8.requiredSpace(unit->section.size() + unit->key.size() + unit->original.size() +
                                    unit->translation.size());
    }
    QByteArray block(bound, Qt::Uninitialized);
    char* const start = block.data();
    qToLittleEndian(quint32(units.size()), start);
    char* out = start + 4 + 4 * units.size();
    for (qsizetype i = 0; i < units.size(); ++i) {
        const MemoryUnit& unit = *units[i];
        // Offsets count from the block's start, so truncating the buffer later leaves them valid.
        qToLittleEndian(quint32(out - start), start + 4 + 4 * i);
        *out++ = 0;
        // A unit's own nonzero confirmation time wins over the one given for the whole block.
        qToLittleEndian(unit.confirmed ? unit.confirmed : confirmed, out);
        out += 8;
        for (const QString* text : {&unit.section, &unit.key, &unit.original, &unit.translation}) {
            // The length slot is skipped, the text written after it, and its size filled in
            // afterwards.
            char* const length = out;
            out = utf8.appendToBuffer(out + 4, *text);
            qToLittleEndian(quint32(out - length - 4), length);
        }
    }
    block.truncate(out - start);
    return block;
}

int UnitBlock::count(const QByteArray& block)
{
    if (block.size() < 4)
        return 0;
    const quint32 units = numberAt(block, 0);
    // A count too large for the offset table reads as an empty block: 12 bytes allow at most (12 -
    // 4) / 4 = 2 units.
    return units <= quint32((block.size() - 4) / 4) ? int(units) : 0;
}

bool UnitBlock::read(const QByteArray& block, int index, Unit& unit)
{
    qsizetype at = offsetOf(block, index);
    if (at < 0)
        return false;
    unit.retired = (block[at] & Retired) != 0;
    unit.confirmed = qFromLittleEndian<qint64>(block.constData() + at + 1);
    at += FixedPart;
    for (QString* text : {&unit.section, &unit.key, &unit.original, &unit.translation}) {
        if (at + 4 > block.size())
            return false;
        const quint32 length = numberAt(block, at);
        at += 4;
        if (length > quint32(block.size() - at))
            return false;
        *text = QString::fromUtf8(block.constData() + at, qsizetype(length));
        at += length;
    }
    return true;
}

bool UnitBlock::retire(QByteArray& block, int index)
{
    const qsizetype at = offsetOf(block, index);
    if (at < 0)
        return false;
    // The flag changes in place and the size stays the same, so no offset in the table moves.
    block[at] = char(block[at] | Retired);
    return true;
}

} // namespace quillby
