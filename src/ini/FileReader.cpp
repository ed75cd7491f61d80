#include "ini/FileReader.h"

#include "ini/PlatformFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sys/stat.h>

#if QUILLBY_POSIX_FILE_IO
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#else
#include <QFileInfo>
#endif

namespace quillby::FileReader {

namespace {

Result failure(const QString& path, const QString& reason)
{
    return Result::failure(QCoreApplication::translate("FileReader", "Could not read \"%1\": %2.", "ReadFailed")
                               .arg(QDir::toNativeSeparators(path), reason));
}

QString tooLarge(qint64 limit)
{
    return limit == kLargestFile
               ? QCoreApplication::translate("FileReader", "it is larger than 1 GiB", "ReadTooLarge")
               : QCoreApplication::translate("FileReader", "it is larger than %1 bytes", "ReadLargerThan").arg(limit);
}

QString folderRefusal()
{
    return QCoreApplication::translate("FileReader", "it is a folder", "ReadFolder");
}

QString specialFileRefusal()
{
    return QCoreApplication::translate("FileReader", "it is not a regular file", "ReadNotRegular");
}

#if QUILLBY_POSIX_FILE_IO

// A file open for reading, a piece at a time.
class OpenFile
{
public:
    OpenFile() = default;
    ~OpenFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // Opens the file when it is a regular one, leaving it closed when it does not exist.
    Result open(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        struct stat info = {};
        if (::stat(name.constData(), &info) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                return Result::success();
            return failure(path, qt_error_string(errno));
        }
        if (const QString refusal = refusalForNode(info.st_mode); !refusal.isEmpty())
            return failure(path, refusal);

        // O_NONBLOCK: should a FIFO take the file's place after the check above, opening it
        // returns at once instead of waiting for a writer. It changes nothing for a regular file.
        do {
            m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        } while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0)
            return failure(path, qt_error_string(errno));
        if (::fstat(m_fd, &info) != 0)
            return failure(path, qt_error_string(errno));
        if (const QString refusal = refusalForNode(info.st_mode); !refusal.isEmpty())
            return failure(path, refusal);
        m_size = info.st_size;
        return Result::success();
    }

    bool isOpen() const { return m_fd >= 0; }
    qint64 size() const { return m_size; }

    // Up to `most` bytes; 0 at the end, -1 on failure, for which error() says why.
    qint64 readSome(char* into, qsizetype most)
    {
        ssize_t n = 0;
        do {
            n = ::read(m_fd, into, size_t(most));
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            m_error = errno;
        return n;
    }

    QString error() const { return qt_error_string(m_error); }

private:
    int m_fd = -1;
    qint64 m_size = 0;
    int m_error = 0;
};

#else

// A file open for reading, a piece at a time.
class OpenFile
{
public:
    // Opens the file when it is a regular one, leaving it closed when it does not exist.
    // Qt does not tell a missing file from one in a folder this user may not enter: both
    // read as missing, and writing one then fails with the system's reason.
    Result open(const QString& path)
    {
        const QFileInfo info(path);
        if (!info.exists())
            return Result::success();
        // Qt opens without O_NONBLOCK, so this check is what keeps a FIFO from blocking.
        if (const QString refusal = refusalForInfo(info); !refusal.isEmpty())
            return failure(path, refusal);
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return failure(path, m_file.errorString());
        // A device or pipe that took the file's place since, or that passed for a file.
        if (m_file.isSequential())
            return failure(path, specialFileRefusal());
        return Result::success();
    }

    bool isOpen() const { return m_file.isOpen(); }
    qint64 size() const { return m_file.size(); }

    // Up to `most` bytes; 0 at the end, -1 on failure, for which error() says why.
    qint64 readSome(char* into, qsizetype most) { return m_file.read(into, most); }

    QString error() const { return m_file.errorString(); }

private:
    QFile m_file;
};

#endif

Result openRegular(const QString& path, qint64 limit, OpenFile& file)
{
    if (Result opened = file.open(path); !opened || !file.isOpen())
        return opened;
    if (file.size() > limit)
        return failure(path, tooLarge(limit));
    return Result::success();
}

// Reads up to the end of the file into data, after the `total` bytes it already holds.
// The size is a hint only: files of /proc report 0, and a file may grow while it is read.
Result readRest(const QString& path, OpenFile& file, qint64 limit, QByteArray& data, qsizetype total)
{
    data.resize(qsizetype(std::min<qint64>(limit + 1, std::max<qint64>(file.size() + 1, total + 4096))));
    for (;;) {
        if (total == data.size()) {
            if (total > limit)
                return failure(path, tooLarge(limit));
            data.resize(qsizetype(std::min<qint64>(limit + 1, std::max<qint64>(2 * total, 4096))));
        }
        const qint64 n = file.readSome(data.data() + total, data.size() - total);
        if (n < 0)
            return failure(path, file.error());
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

// The type bits of st_mode, which the Windows C runtime shares, without the kinds it lacks.
QString refusalForNode(quint32 mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG:
        return {};
    case S_IFDIR:
        return folderRefusal();
#ifdef S_IFIFO
    case S_IFIFO:
        return QCoreApplication::translate("FileReader", "it is a pipe (FIFO), not a regular file", "ReadPipe");
#endif
    case S_IFCHR:
#ifdef S_IFBLK
    case S_IFBLK:
#endif
        return QCoreApplication::translate("FileReader", "it is a device, not a regular file", "ReadDevice");
#ifdef S_IFSOCK
    case S_IFSOCK:
        return QCoreApplication::translate("FileReader", "it is a socket, not a regular file", "ReadSocket");
#endif
    }
    return specialFileRefusal();
}

#if !QUILLBY_POSIX_FILE_IO
QString refusalForInfo(const QFileInfo& info)
{
    if (info.isDir())
        return folderRefusal();
    return info.isFile() ? QString() : specialFileRefusal();
}
#endif

Result read(const QString& path, QByteArray& bytes, bool* existed, qint64 limit)
{
    bytes.clear();
    if (existed)
        *existed = false;
    OpenFile file;
    if (Result opened = openRegular(path, limit, file); !opened || !file.isOpen())
        return opened;
    QByteArray data;
    if (Result rest = readRest(path, file, limit, data, 0); !rest)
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
    OpenFile file;
    if (Result opened = openRegular(path, limit, file); !opened)
        return opened;
    if (!file.isOpen()) {
        same = known.isEmpty();
        return Result::success();
    }

    // Compared a piece at a time, so that an unchanged file costs no copy of its own.
    QByteArray data;
    qsizetype total = 0;
    if (file.size() == known.size()) {
        // Large pieces: here a system call costs about as much as comparing 100 KiB.
        constexpr qsizetype kPiece = 256 * 1024;
        thread_local const std::unique_ptr<char[]> buffer(new char[kPiece]);
        char* piece = buffer.get();
        for (;;) {
            const qsizetype wanted = std::min<qsizetype>(kPiece, known.size() - total);
            // One byte more at the end tells whether the file has grown since.
            const qint64 n = file.readSome(piece, wanted > 0 ? wanted : 1);
            if (n < 0)
                return failure(path, file.error());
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
    if (Result rest = readRest(path, file, limit, data, total); !rest)
        return rest;
    bytes = std::move(data);
    return Result::success();
}

} // namespace quillby::FileReader
