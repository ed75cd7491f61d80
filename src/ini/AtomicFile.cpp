#include "ini/AtomicFile.h"

#include "ini/FileReader.h"
#include "ini/PlatformFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#if QUILLBY_POSIX_FILE_IO
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

namespace quillby::AtomicFile {

namespace {

Result failure(const QString& path, const QString& reason)
{
    return Result::failure(QCoreApplication::translate("AtomicFile", "Could not save \"%1\": %2.", "SaveFailed")
                               .arg(QDir::toNativeSeparators(path), reason));
}

// A user with full rights, such as root, could replace a file that has no write permission
// at all. Such a file was marked read-only on purpose, so it stays untouched.
Result readOnlyFailure(const QString& path)
{
    return failure(path, QCoreApplication::translate("AtomicFile", "the file is read-only", "SaveReadOnly"));
}

Result shortWriteFailure(const QString& path, qint64 written, qint64 wanted)
{
    return failure(path, QCoreApplication::translate("AtomicFile", "only %1 of %2 bytes reached the disk", "SaveShort")
                             .arg(written)
                             .arg(wanted));
}

// A link stays a link: the file it points to is the one replaced.
QString resolveLinks(const QString& path)
{
    QString target = path;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

#if QUILLBY_POSIX_FILE_IO

Result systemFailure(const QString& path, int error)
{
    return failure(path, error != 0
                             ? qt_error_string(error)
                             : QCoreApplication::translate("AtomicFile", "the system gave no reason", "SaveNoReason"));
}

QString temporaryStem(const QString& target)
{
    const QFileInfo info(target);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QLatin1Char('.'));
}

// A name for the new file beside the old one, so that the rename stays on one file system.
// It starts with a dot, so that folder views and wildcards pass it over.
QByteArray temporaryName(const QString& target)
{
    return QFile::encodeName(temporaryStem(target) +
                             QString::number(QRandomGenerator::global()->generate() % 1000000, 36));
}

// Where the system can, the new file has no name until it is complete, so that a kill
// during the write leaves nothing behind; else it is made under a temporary name.
int createTemporary(const QString& target, mode_t mode, QByteArray& name)
{
    name.clear();
#ifdef O_TMPFILE
    // It is named through /proc once complete; without /proc it could not be.
    static const bool canName = ::access("/proc/self/fd", X_OK) == 0;
    const int unnamed = !canName ? -1
                                 : ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                                          O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (unnamed >= 0)
        return unnamed;
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(target);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives a complete unnamed file a temporary name, from which the rename puts it in place.
bool nameTemporary(int fd, const QString& target, QByteArray& name)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(target);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return false;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

Result replace(const QString& path, const QString& target, const QByteArray& bytes)
{
    struct stat old = {};
    bool exists = false;
    if (::stat(QFile::encodeName(target).constData(), &old) == 0) {
        exists = true;
        // Replacing a device or a FIFO would put a plain file in its place.
        if (const QString refusal = FileReader::refusalForNode(old.st_mode); !refusal.isEmpty())
            return failure(path, refusal);
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return readOnlyFailure(path);
    } else if (errno != ENOENT) {
        return systemFailure(path, errno);
    }

    // A replacement starts private and takes the old file's owner and mode before any byte
    // goes in; a new file gets the usual mode under the umask.
    QByteArray temporary;
    const int fd = createTemporary(target, exists ? S_IRUSR | S_IWUSR : 0666, temporary);
    if (fd < 0)
        return systemFailure(path, errno);
    const auto discard = [&] {
        ::close(fd);
        if (!temporary.isEmpty())
            ::unlink(temporary.constData());
    };
    const auto fail = [&](int error) {
        discard();
        return systemFailure(path, error);
    };
    if (exists) {
        // Where the process may not give the file away, the group alone may still be set;
        // where neither is allowed the new file stays this user's, as any editor's would.
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // A (void) cast does not quiet glibc's fortified declaration.
            [[maybe_unused]] const int groupSet = ::fchown(fd, uid_t(-1), old.st_gid);
        }
        // After fchown, which clears setuid and setgid. A file system without Unix modes
        // refuses this; the write goes on.
        (void)::fchmod(fd, old.st_mode & 07777);
    }

    // Every step is checked: on a full disk the write itself, the sync or even the close is
    // where the system says so, and the old file must then stay as it is.
    if (!writeAll(fd, bytes))
        return fail(errno);
    if (::fdatasync(fd) != 0 && errno != EINVAL)
        return fail(errno);
    struct stat written = {};
    if (::fstat(fd, &written) != 0)
        return fail(errno);
    if (written.st_size != bytes.size()) {
        discard();
        return shortWriteFailure(path, written.st_size, bytes.size());
    }
    if (temporary.isEmpty() && !nameTemporary(fd, target, temporary))
        return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return systemFailure(path, error);
    }
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return systemFailure(path, error);
    }
    return Result::success();
}

#else

// Qt reports a short write without its reason. Writing on from there either gets further
// or fails with the system's reason, as the loop of the POSIX branch does.
bool writeAll(QSaveFile& file, const QByteArray& bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

Result replace(const QString& path, const QString& target, const QByteArray& bytes)
{
    const QFileInfo old(target);
    // What Qt calls the current user's permissions are not the file's own mode bits.
    const QFileDevice::Permissions mode =
        old.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    if (old.exists()) {
        // Replacing a device or a FIFO would put a plain file in its place.
        if (const QString refusal = FileReader::refusalForInfo(old); !refusal.isEmpty())
            return failure(path, refusal);
        if (!(mode & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)))
            return readOnlyFailure(path);
    }

    // Until commit() the bytes go to a temporary file beside the old one, which the
    // destructor removes on any failure; it never falls back to writing in place.
    // Unbuffered: a buffered small file would first reach the disk in commit(), which does
    // not report a failed flush.
    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(path, file.errorString());
    // Qt keeps the mode bits it knows of. It cannot set a file's owner, group, setuid or
    // setgid, so a replaced file loses those. A file system without modes refuses this; the
    // write goes on.
    if (old.exists())
        (void)file.setPermissions(mode);

    if (!writeAll(file, bytes) || !file.flush())
        return failure(path, file.errorString());
    if (const qint64 written = file.size(); written != bytes.size())
        return shortWriteFailure(path, written, bytes.size());
    // commit() syncs to disk without saying whether that worked; Qt offers no more.
    if (!file.commit())
        return failure(path, file.errorString());
    return Result::success();
}

#endif

} // namespace

int removeStaleTemporaries(const QString& path, std::chrono::seconds age)
{
    const QFileInfo file(path);
    const QString prefix = QLatin1Char('.') + file.fileName() + QLatin1Char('.');
    QDir folder = file.dir();
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-age.count());
    int removed = 0;
    for (const QFileInfo& entry : folder.entryInfoList({prefix + QLatin1Char('*')},
                                                       QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        // Only names this file makes: the prefix and a few base-36 digits.
        const QString rest = entry.fileName().mid(prefix.size());
        const bool ours = !rest.isEmpty() && rest.size() <= 4 && std::all_of(rest.cbegin(), rest.cend(), [](QChar c) {
            return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        });
        if (ours && !entry.isSymLink() && entry.lastModified().toUTC() < before && QFile::remove(entry.filePath()))
            ++removed;
    }
    return removed;
}

Result write(const QString& path, const QByteArray& bytes, Links links)
{
    if (links == Links::Follow)
        return replace(path, resolveLinks(path), bytes);
    // The rename puts a file in the link's place even if one appears after this check: the
    // target is never written.
    if (QFileInfo(path).isSymLink())
        return failure(
            path, QCoreApplication::translate("AtomicFile",
                                              "it is a symbolic link, which is never followed for this file. Remove "
                                              "the link, then try again",
                                              "SaveLink"));
    return replace(path, path, bytes);
}

} // namespace quillby::AtomicFile
