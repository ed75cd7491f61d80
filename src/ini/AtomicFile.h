#pragma once

#include "ini/Result.h"

#include <QByteArray>
#include <QString>

namespace quillby::AtomicFile {

// The one path by which the program writes a file. The bytes go to a temporary file in the
// same folder, which replaces the old file only once complete, so that a crash, a full disk
// or a refused write never leaves a half-written file behind. The old file's permissions are
// kept. On failure the old file is byte-identical and the result names the system's reason.
Result write(const QString& path, const QByteArray& bytes);

} // namespace quillby::AtomicFile
