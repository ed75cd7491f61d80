/*
 * Sets up a folder in which writing one named file fails for real, in one of five ways, for tests
 * of commands that write. The constructor places the folder in a temporary directory, or on a 64
 * KiB tmpfs for a full disk when the mount works. arrange() then writes the file and applies the
 * failure. The destructor restores owner permissions so that the temporary directory can be
 * removed.
 */
#include "FailingFolder.h"

#include "SmallTmpfs.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>

namespace quillby::test {

namespace {

// A file named "probe" that opens for writing means the permissions do not stop this user, so the
// probe is removed and the answer is true.
bool canCreateFileIn(const QString& folder)
{
    QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.remove();
    return true;
}

} // namespace

// m_folder is built from m_dir, which works because m_dir is declared before m_folder. If the
// mount fails, the folder stays in m_dir and arrange() returns whyNot().
FailingFolder::FailingFolder(WriteFailure failure, qint64 spare)
    : m_failure(failure)
    , m_spare(spare)
    , m_folder(m_dir.filePath(QStringLiteral("job")))
{
    if (failure == WriteFailure::FullDisk) {
        m_disk = std::make_unique<SmallTmpfs>(64);
        if (m_disk->isMounted())
            m_folder = m_disk->filePath(QStringLiteral("job"));
    }
    QDir().mkpath(m_folder);
}

FailingFolder::~FailingFolder()
{
    // Gives back the write bit taken for ReadOnlyFolder. For VanishedFolder the folder is gone and
    // the call just fails.
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString FailingFolder::filePath(const QString& name) const
{
    return QDir(m_folder).filePath(name);
}

QString FailingFolder::arrange(const QString& name, const QByteArray& bytes)
{
    const QString path = filePath(name);
    switch (m_failure) {
    case WriteFailure::ReadOnlyFile:
        writeBytes(path, bytes);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        break;
    case WriteFailure::ReadOnlyFolder:
        writeBytes(path, bytes);
        // Execute is kept so that the file can still be reached. The probe then tells whether this
        // user bypasses the missing write bit.
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (canCreateFileIn(m_folder))
            return QStringLiteral("this user may create files in a read-only folder (root does)");
        break;
    case WriteFailure::VanishedFolder:
        // No file is written, so any write fails for want of a parent folder.
        QDir(m_folder).removeRecursively();
        break;
    case WriteFailure::FullDisk:
        if (!m_disk->isMounted())
            return m_disk->whyNot();
        writeBytes(path, bytes);
        // The file is written while there is still room. Filling afterwards leaves m_spare bytes,
        // rounded up to whole pages.
        if (!m_disk->fill(m_spare))
            return QStringLiteral("the small disk could not be filled");
        break;
    case WriteFailure::PathIsFolder:
        QFile::remove(path);
        QDir().mkpath(path);
        break;
    }
    return QString();
}

QStringList FailingFolder::entries() const
{
    // Hidden entries are listed so that leftover dot files show up. The tmpfs ".filler" lives one
    // level up, outside m_folder.
    return QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace quillby::test
