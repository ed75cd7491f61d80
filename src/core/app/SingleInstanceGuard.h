#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace quillby {

// Tells whether another instance of the program is running for this user. It holds a lock
// file for the life of the instance; a lock left by a crashed instance is found stale (its
// process is gone) and taken over, so a crash never blocks the next start.
class SingleInstanceGuard
{
public:
    // The lock file every instance of this user shares.
    static QString defaultLockPath();

    explicit SingleInstanceGuard(const QString& lockPath = defaultLockPath());
    ~SingleInstanceGuard();

    // False only when another live instance holds the lock; true when this one now holds it,
    // and also when the lock could not be taken for any other reason.
    bool tryAcquire();
    bool holdsLock() const;
    void release();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace quillby
