/*
 * Holds the row-to-original map, emitting changed(0) on reset and the row when one mark is
 * cleared.
 */
#include "review/OriginalChanges.h"

namespace quillby {

void OriginalChanges::reset(QHash<int, QString> was)
{
    if (was.isEmpty() && m_was.isEmpty())
        return;
    m_was = std::move(was);
    emit changed(0);
}

void OriginalChanges::clear(int row)
{
    if (m_was.remove(row))
        emit changed(row);
}

} // namespace quillby
