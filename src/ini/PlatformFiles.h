#pragma once

#include <QString>
#include <QtGlobal>

class QFileInfo;

// The file layer talks to POSIX directly where it can: only there may a FIFO be opened
// without blocking, a file's owner and setgid bit be kept, and the system's own reason be
// given for every failure. Other systems build the Qt-only branch, which keeps every
// guarantee Qt allows. QUILLBY_QT_FILE_IO builds that branch on Unix too, so that it is
// tested where the POSIX one is.
#if defined(Q_OS_UNIX) && !defined(QUILLBY_QT_FILE_IO)
#define QUILLBY_POSIX_FILE_IO 1
#else
#define QUILLBY_POSIX_FILE_IO 0
#endif

namespace quillby::FileReader {

#if !QUILLBY_POSIX_FILE_IO
// As refusalForNode(), from what Qt tells of a node (after links): a folder, a regular file
// or something else, since Qt does not tell one kind of special file from another.
QString refusalForInfo(const QFileInfo& info);
#endif

} // namespace quillby::FileReader
