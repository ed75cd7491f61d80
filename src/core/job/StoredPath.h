#pragma once

#include <QString>

namespace quillby {

// Whether the settings file can keep a job's path exactly, so that the next start opens the
// very file chosen now. A line break or a NUL cannot be kept, nor a character the settings
// file's encoding lacks, nor spaces at either end, which a read takes away.
namespace StoredPath {

// A sentence naming the path and saying what to do, or "" when the settings file can keep it.
QString problem(const QString& path, const QString& settingsFile);

} // namespace StoredPath
} // namespace quillby
