#pragma once

#include "ini/Result.h"

#include <QByteArray>
#include <QString>

namespace quillby::FileReader {

// Files larger than this are refused rather than read into memory.
constexpr qint64 kLargestFile = qint64(1) << 30;

// Why a node of this type (the st_mode of stat) can be neither read nor replaced: a folder,
// a device, a FIFO or a socket. Empty for a regular file.
QString refusalForNode(quint32 mode);

// The one path by which the program reads a whole file. Only a regular file is read, after
// symbolic links are followed: a folder, a device, a FIFO or a socket is refused before it
// is opened for reading, so that nothing blocks on a FIFO or reads a device without end.
// At most `limit` bytes are read, whatever size the file reports. A missing file gives
// success with empty bytes and *existed set false.
Result read(const QString& path, QByteArray& bytes, bool* existed = nullptr, qint64 limit = kLargestFile);

// As read(), for a caller that knows what the file held: when it still holds exactly the
// known bytes (a missing file counting as empty), sets same and leaves bytes empty, having
// read the file without a copy of its own; otherwise gives the bytes as read() would.
Result readUnlessSame(const QString& path, const QByteArray& known, QByteArray& bytes, bool& same,
                      qint64 limit = kLargestFile);

} // namespace quillby::FileReader
