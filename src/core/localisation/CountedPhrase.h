#pragma once

#include <QString>

namespace quillby {

// "1 key" or "3 keys": English messages name counts with the word's own plural, not "key(s)".
inline QString countedPhrase(qsizetype count, const QString& one, const QString& many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

} // namespace quillby
