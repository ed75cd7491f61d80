#pragma once

#include <QString>

namespace quillby {

// Which file a path names, links followed: two paths with the same identity read and write
// the same bytes, whether one is a symbolic link or a hard link to the other or they differ
// only in spelling. Where the system gives a device and an inode they decide; elsewhere,
// and for a file that does not exist yet, the path with its links and folders resolved.
class FileIdentity
{
public:
    explicit FileIdentity(const QString& path);

    bool operator==(const FileIdentity& other) const;

    // True when both paths name the same file, or would once it is created.
    static bool same(const QString& a, const QString& b) { return FileIdentity(a) == FileIdentity(b); }

private:
    bool m_hasNode = false;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    QString m_resolved; // when there is no node to compare
};

} // namespace quillby
