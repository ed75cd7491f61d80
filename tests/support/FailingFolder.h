#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace quillby::test {

// The ways a write into a folder fails for real, for every test of a command that writes.
enum class WriteFailure
{
    ReadOnlyFile,
    ReadOnlyFolder,
    VanishedFolder,
    FullDisk,    // a small tmpfs filled up; needs root
    PathIsFolder // the file's name is taken by a folder
};

// A folder in which one file is made impossible to write. It puts back permissions and
// unmounts what it mounted when it goes.
class FailingFolder
{
public:
    FailingFolder();
    ~FailingFolder();
    FailingFolder(const FailingFolder&) = delete;
    FailingFolder& operator=(const FailingFolder&) = delete;

    QString folder() const { return m_folder; }
    QString filePath(const QString& name) const;

    // Puts bytes in the file (unless the failure leaves no file) and makes writing it fail.
    // Returns why the failure cannot be made here, to skip the test, or an empty text.
    QString arrange(WriteFailure failure, const QString& name, const QByteArray& bytes);

    // What the folder holds, to show that a failed write left nothing behind.
    QStringList entries() const;

private:
    QTemporaryDir m_dir;
    QString m_folder;
    bool m_mounted = false;
};

} // namespace quillby::test
