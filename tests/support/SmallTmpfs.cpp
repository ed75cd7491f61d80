/*
 * Mounts a tmpfs of the given size over a fresh temporary folder. This needs Linux and root;
 * otherwise the reason is recorded in m_whyNot. fill() writes a filler file until the disk is
 * full, then truncates it to free the spare room. The destructor unmounts, detaching lazily if a
 * plain unmount fails.
 */
#include "SmallTmpfs.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace quillby::test {

SmallTmpfs::SmallTmpfs(int kibibytes)
{
#ifdef Q_OS_LINUX
    if (!m_dir.isValid()) {
        m_whyNot = QStringLiteral("no temporary folder");
        return;
    }
    if (::geteuid() != 0) {
        m_whyNot = QStringLiteral("mounting a tmpfs needs root");
        return;
    }
    // The size is given in KiB. Mode 0777 lets a test write there under any user.
    const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0777";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) != 0) {
        m_whyNot = QStringLiteral("mounting a tmpfs failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
#else
    Q_UNUSED(kibibytes);
    m_whyNot = QStringLiteral("a tmpfs is a Linux matter");
#endif
}

SmallTmpfs::~SmallTmpfs()
{
#ifdef Q_OS_LINUX
    if (m_mounted && ::umount(QFile::encodeName(m_dir.path()).constData()) != 0)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
#endif
}

bool SmallTmpfs::unfill()
{
    return QFile::remove(filePath(QStringLiteral(".filler")));
}

bool SmallTmpfs::fill(qint64 spare)
{
#ifdef Q_OS_LINUX
    const QByteArray path = QFile::encodeName(filePath(QStringLiteral(".filler")));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray page(4096, 'f');
    qint64 written = 0;
    for (;;) {
        const ssize_t n = ::write(fd, page.constData(), size_t(page.size()));
        if (n <= 0)
            break;
        written += n;
    }
    // The loop stops on a failed or empty write, and only ENOSPC counts as full. The spare room is
    // rounded up to pages: with spare 100 and 61440 bytes written, keep is 61440 - 4096 = 57344. A
    // negative keep means the spare exceeds what was written.
    const bool full = errno == ENOSPC;
    const qint64 keep = written - (spare + 4095) / 4096 * 4096;
    const bool ok = full && keep >= 0 && ::ftruncate(fd, keep) == 0;
    ::close(fd);
    return ok;
#else
    Q_UNUSED(spare);
    return false;
#endif
}

} // namespace quillby::test
