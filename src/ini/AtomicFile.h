#pragma once

#include "ini/Result.h"

#include <QByteArray>
#include <QString>

#include <chrono>

namespace quillby::AtomicFile {

// The one path by which the program writes a file. The bytes go to a temporary file in the
// same folder (unnamed until complete, where the system allows), which replaces the old file only once complete, so
// that a crash, a full disk or a refused write never leaves a half-written file behind. Each step is checked (every
// write, the sync to disk, the size written, the close) before the rename. The old file's
// owner, group and mode bits are kept where the process may set them; a symbolic link stays
// and its target is replaced; a hard link to the old file keeps the old contents. Folders,
// devices, FIFOs, sockets and files without any write permission are refused. On failure
// the old file is byte-identical and the result names the system's reason.
//
// A file the program makes for itself beside the user's (an output, a marks file) is never
// written through a link it did not choose: with Links::Refuse a symbolic link at the path
// is refused, and its target stays untouched.
enum class Links
{
    Follow,
    Refuse
};
Result write(const QString& path, const QByteArray& bytes, Links links = Links::Follow);

// Removes the temporary files of writes of path that were killed before they were done: only
// names that write() makes, only plain files older than age. Returns how many went.
int removeStaleTemporaries(const QString& path, std::chrono::seconds age = std::chrono::minutes(1));

} // namespace quillby::AtomicFile
