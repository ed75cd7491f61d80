#include "ini/FileReader.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace quillby::FileReader {

namespace {

Result failure(const QString& path, const QString& reason)
{
    return Result::failure(QStringLiteral("Could not read \"%1\": %2.").arg(QDir::toNativeSeparators(path), reason));
}

QString systemReason(int error)
{
    return qt_error_string(error);
}

class Descriptor
{
public:
    Descriptor() = default;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    void reset(int fd) { m_fd = fd; }
    int get() const { return m_fd; }

private:
    int m_fd = -1;
};

QString tooLarge(qint64 limit)
{
    return limit == kLargestFile ? QStringLiteral("it is larger than 1 GiB")
                                 : QStringLiteral("it is larger than %1 bytes").arg(limit);
}

ssize_t readSome(int fd, char* into, qsizetype most)
{
    ssize_t n = 0;
    do {
        n = ::read(fd, into, size_t(most));
    } while (n < 0 && errno == EINTR);
    return n;
}

// Opens the file when it is a regular one, leaving file closed when it does not exist.
Result openRegular(const QString& path, qint64 limit, Descriptor& file, qint64& size)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Result::success();
        return failure(path, systemReason(errno));
    }
    if (const QString refusal = refusalForNode(info.st_mode); !refusal.isEmpty())
        return failure(path, refusal);

    // O_NONBLOCK: should a FIFO take the file's place after the check above, opening it
    // returns at once instead of waiting for a writer. It changes nothing for a regular file.
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return failure(path, systemReason(errno));
    file.reset(fd);
    if (::fstat(fd, &info) != 0)
        return failure(path, systemReason(errno));
    if (const QString refusal = refusalForNode(info.st_mode); !refusal.isEmpty())
        return failure(path, refusal);
    if (info.st_size > limit)
        return failure(path, tooLarge(limit));
    size = info.st_size;
    return Result::success();
}

// Reads up to the end of the file into data, after the `total` bytes it already holds.
// The size is a hint only: files of /proc report 0, and a file may grow while it is read.
Result readRest(const QString& path, int fd, qint64 sizeHint, qint64 limit, QByteArray& data, qsizetype total)
{
    data.resize(qsizetype(std::min<qint64>(limit + 1, std::max<qint64>(sizeHint + 1, total + 4096))));
    for (;;) {
        if (total == data.size()) {
            if (total > limit)
                return failure(path, tooLarge(limit));
            data.resize(qsizetype(std::min<qint64>(limit + 1, std::max<qint64>(2 * total, 4096))));
        }
        const ssize_t n = readSome(fd, data.data() + total, data.size() - total);
        if (n < 0)
            return failure(path, systemReason(errno));
        if (n == 0)
            break;
        total += n;
    }
    if (total > limit)
        return failure(path, tooLarge(limit));
    data.truncate(total);
    return Result::success();
}

} // namespace

QString refusalForNode(quint32 mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a pipe (FIFO), not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a regular file");
    return QStringLiteral("it is not a regular file");
}

Result read(const QString& path, QByteArray& bytes, bool* existed, qint64 limit)
{
    bytes.clear();
    if (existed)
        *existed = false;
    Descriptor file;
    qint64 size = 0;
    if (Result opened = openRegular(path, limit, file, size); !opened || file.get() < 0)
        return opened;
    QByteArray data;
    if (Result rest = readRest(path, file.get(), size, limit, data, 0); !rest)
        return rest;
    bytes = std::move(data);
    if (existed)
        *existed = true;
    return Result::success();
}

Result readUnlessSame(const QString& path, const QByteArray& known, QByteArray& bytes, bool& same, qint64 limit)
{
    bytes.clear();
    same = false;
    Descriptor file;
    qint64 size = 0;
    if (Result opened = openRegular(path, limit, file, size); !opened)
        return opened;
    if (file.get() < 0) {
        same = known.isEmpty();
        return Result::success();
    }

    // Compared a piece at a time, so that an unchanged file costs no copy of its own.
    QByteArray data;
    qsizetype total = 0;
    if (size == known.size()) {
        // Large pieces: here a system call costs about as much as comparing 100 KiB.
        constexpr qsizetype kPiece = 256 * 1024;
        thread_local const std::unique_ptr<char[]> buffer(new char[kPiece]);
        char* piece = buffer.get();
        for (;;) {
            const qsizetype wanted = std::min<qsizetype>(kPiece, known.size() - total);
            // One byte more at the end tells whether the file has grown since.
            const ssize_t n = readSome(file.get(), piece, wanted > 0 ? wanted : 1);
            if (n < 0)
                return failure(path, systemReason(errno));
            if (n == 0 && total == known.size()) {
                same = true;
                return Result::success();
            }
            if (n == 0 || wanted == 0 || std::memcmp(piece, known.constData() + total, size_t(n)) != 0) {
                data.reserve(std::max<qsizetype>(known.size(), total + n) + 1);
                data.append(known.constData(), total);
                data.append(piece, n);
                total += n;
                break;
            }
            total += n;
        }
    }
    if (Result rest = readRest(path, file.get(), size, limit, data, total); !rest)
        return rest;
    bytes = std::move(data);
    return Result::success();
}

} // namespace quillby::FileReader
