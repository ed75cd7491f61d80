#pragma once

#include <QString>

namespace quillby::test {

// The literal safe-mode lookup, kept only to check the fast reader against it: opens the
// file and scans it from the top for every single key.
QString referenceReadKeyDirect(const QString& file, const QString& key, const QString& defaultValue,
                               const QString& section);

} // namespace quillby::test
