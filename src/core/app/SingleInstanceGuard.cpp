#include "app/SingleInstanceGuard.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace quillby {

QString SingleInstanceGuard::defaultLockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    user.remove(QLatin1Char('/')).remove(QLatin1Char('\\'));
    return QDir(folder).filePath(QStringLiteral("quillby-%1.lock").arg(user));
}

SingleInstanceGuard::SingleInstanceGuard(const QString& lockPath)
    : m_lock(std::make_unique<QLockFile>(lockPath))
{
    // A live instance never lets its lock go stale; only a dead process's lock is taken over.
    m_lock->setStaleLockTime(0);
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

bool SingleInstanceGuard::tryAcquire()
{
    if (m_lock->isLocked() || m_lock->tryLock(0))
        return true;
    // Only a lock that another live instance holds means "already running". Any other failure
    // (an unwritable runtime folder, say) lets this one start: every write to the user's files
    // is atomic and per key, so two instances cannot corrupt them.
    return m_lock->error() != QLockFile::LockFailedError;
}

bool SingleInstanceGuard::holdsLock() const
{
    return m_lock->isLocked();
}

void SingleInstanceGuard::release()
{
    m_lock->unlock();
}

} // namespace quillby
