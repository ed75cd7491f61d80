#include "ini/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace quillby::AtomicFile {

namespace {

Result failure(const QString& path, const QString& reason)
{
    return Result::failure(QStringLiteral("Could not save \"%1\": %2.").arg(QDir::toNativeSeparators(path), reason));
}

// Qt sometimes reports "Unknown error" where the system said why; errno still holds it then.
QString reasonOf(const QSaveFile& file, int savedErrno)
{
    QString reason = file.errorString();
    if ((reason.isEmpty() || reason == QLatin1String("Unknown error")) && savedErrno != 0)
        reason = qt_error_string(savedErrno);
    return reason.isEmpty() ? QStringLiteral("the system gave no reason") : reason;
}

} // namespace

Result write(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    if (info.isDir())
        return failure(path, QStringLiteral("it is a folder"));

    // A user with full rights, such as root, could replace a file that has no write
    // permission at all. Such a file was marked read-only on purpose, so it stays untouched.
    // (WriteUser is left out: it tells what this user may do, and root may do anything.)
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (info.exists() && !(info.permissions() & anyWrite))
        return failure(path, QStringLiteral("the file is read-only"));

    QSaveFile file(path);
    file.setDirectWriteFallback(false); // never write in place: a failure would leave half a file
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return failure(path, reasonOf(file, errno));
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int savedErrno = errno;
        const QString reason = reasonOf(file, savedErrno);
        file.cancelWriting();
        return failure(path, reason);
    }
    // commit() can report success on a full disk after its own flush failed, leaving an
    // empty file in place of the old one; a flush checked here catches that first.
    errno = 0;
    if (!file.flush()) {
        const int savedErrno = errno;
        const QString reason = reasonOf(file, savedErrno);
        file.cancelWriting();
        return failure(path, reason);
    }
    errno = 0;
    if (!file.commit())
        return failure(path, reasonOf(file, errno));
    return Result::success();
}

} // namespace quillby::AtomicFile
