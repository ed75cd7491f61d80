#include "FailingFolder.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace quillby::test {

namespace {

bool canCreateFileIn(const QString& folder)
{
    QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.remove();
    return true;
}

// Writes until the disk takes no more.
void fill(const QString& folder)
{
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("x", 1) == 1) {
    }
}

} // namespace

FailingFolder::FailingFolder()
    : m_folder(m_dir.filePath(QStringLiteral("job")))
{
    QDir().mkpath(m_folder);
}

FailingFolder::~FailingFolder()
{
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (m_mounted)
        QProcess::execute(QStringLiteral("umount"), {m_folder});
}

QString FailingFolder::filePath(const QString& name) const
{
    return QDir(m_folder).filePath(name);
}

QString FailingFolder::arrange(WriteFailure failure, const QString& name, const QByteArray& bytes)
{
    const QString path = filePath(name);
    switch (failure) {
    case WriteFailure::ReadOnlyFile:
        writeBytes(path, bytes);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        break;
    case WriteFailure::ReadOnlyFolder:
        writeBytes(path, bytes);
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (canCreateFileIn(m_folder))
            return QStringLiteral("this user may create files in a read-only folder (root does)");
        break;
    case WriteFailure::VanishedFolder:
        QDir(m_folder).removeRecursively();
        break;
    case WriteFailure::FullDisk:
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=64k"), QStringLiteral("tmpfs"), m_folder}) != 0)
            return QStringLiteral("no small disk can be mounted here (it takes root)");
        m_mounted = true;
        writeBytes(path, bytes);
        fill(m_folder);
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
    return QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace quillby::test
