#pragma once

#include <QByteArray>
#include <QString>

namespace quillby::test {

// The literal safe-mode lookup, kept only to check the fast reader against it: opens the
// file and scans it from the top for every single key.
QString referenceReadKeyDirect(const QString& file, const QString& key, const QString& defaultValue,
                               const QString& section);

// Asks the fast reader and the rescan for every section and key name the file spells (in
// other cases and spacings too, and some it lacks). Returns the first disagreement, or "".
// bytes are the file's contents.
QString differenceFromRescan(const QString& file, const QByteArray& bytes);

} // namespace quillby::test
