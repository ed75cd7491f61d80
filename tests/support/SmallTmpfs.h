#pragma once

#include <QString>
#include <QTemporaryDir>

namespace quillby::test {

// A tmpfs of a few pages mounted over a temporary folder, so that a full disk is real in a
// test. Mounting needs root; when it fails, whyNot() says why and the test can skip.
class SmallTmpfs
{
public:
    explicit SmallTmpfs(int kibibytes);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool isMounted() const { return m_mounted; }
    QString whyNot() const { return m_whyNot; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Takes up every free byte with a file of its own, then gives back `spare` bytes of it
    // (whole pages), so that a write finds that much room and no more. False when it could not.
    bool fill(qint64 spare = 0);
    // Gives back all that fill() took.
    bool unfill();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_whyNot;
};

} // namespace quillby::test
