#include "ini/FileReader.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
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
    explicit Descriptor(int fd)
        : m_fd(fd)
    {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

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
    const Descriptor file(fd);
    if (::fstat(fd, &info) != 0)
        return failure(path, systemReason(errno));
    if (const QString refusal = refusalForNode(info.st_mode); !refusal.isEmpty())
        return failure(path, refusal);
    const QString tooLarge = limit == kLargestFile ? QStringLiteral("it is larger than 1 GiB")
                                                   : QStringLiteral("it is larger than %1 bytes").arg(limit);
    if (info.st_size > limit)
        return failure(path, tooLarge);

    // The size is a hint only: files of /proc report 0, and a file may grow while it is read.
    QByteArray data(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype total = 0;
    for (;;) {
        if (total == data.size()) {
            if (total > limit)
                return failure(path, tooLarge);
            data.resize(qsizetype(std::min<qint64>(limit + 1, std::max<qint64>(2 * total, 4096))));
        }
        const ssize_t n = ::read(fd, data.data() + total, size_t(data.size() - total));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failure(path, systemReason(errno));
        }
        if (n == 0)
            break;
        total += n;
    }
    if (total > limit)
        return failure(path, tooLarge);
    data.truncate(total);
    bytes = std::move(data);
    if (existed)
        *existed = true;
    return Result::success();
}

} // namespace quillby::FileReader
