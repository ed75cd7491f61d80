/*
 * Decides whether two paths name the same file. On POSIX builds an existing path is identified by
 * the device and inode from stat; otherwise, or when stat fails, by a resolved path: symbolic
 * links followed, then made canonical. When either side has a node, both must have one with equal
 * numbers, so an existing file never matches a missing one. An empty path never matches anything.
 */
#include "ini/FileIdentity.h"

#include "ini/PlatformFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#if QUILLBY_POSIX_FILE_IO
#include <sys/stat.h>
#endif

namespace quillby {

namespace {

// The path a write would reach: links followed (a dangling one to where it points), the
// folder canonical where it exists.
QString resolve(const QString& path)
{
    QString target = QFileInfo(path).absoluteFilePath();
    // At most 40 hops, so a loop of links ends; after the last hop the target reached is used as
    // it stands.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    const QFileInfo info(target);
    // The canonical path is empty for a file that does not exist yet; the canonical folder plus
    // the file name stands in.
    if (const QString canonical = info.canonicalFilePath(); !canonical.isEmpty())
        return canonical;
    const QString folder = info.absoluteDir().canonicalPath();
    // With no folder either, only the spelling is cleaned: "/a/b/../c.ini" becomes "/a/c.ini".
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : QDir(folder).filePath(info.fileName());
}

} // namespace

FileIdentity::FileIdentity(const QString& path)
{
#if QUILLBY_POSIX_FILE_IO
    struct stat node = {};
    if (!path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &node) == 0) {
        m_hasNode = true;
        m_device = quint64(node.st_dev);
        m_inode = quint64(node.st_ino);
        return;
    }
#endif
    m_resolved = path.isEmpty() ? QString() : resolve(path);
}

bool FileIdentity::operator==(const FileIdentity& other) const
{
    if (m_hasNode || other.m_hasNode)
        return m_hasNode && other.m_hasNode && m_device == other.m_device && m_inode == other.m_inode;
    return !m_resolved.isEmpty() && m_resolved == other.m_resolved;
}

} // namespace quillby
