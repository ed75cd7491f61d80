#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace quillby::test {

class SmallTmpfs;

// The ways a write into a folder fails for real, for every test of a command that writes.
enum class WriteFailure
{
    ReadOnlyFile,
    ReadOnlyFolder,
    VanishedFolder,
    FullDisk,    // a small tmpfs, filled up; needs root
    PathIsFolder // the file's name is taken by a folder
};

// A folder in which one file is made impossible to write. For a full disk the folder is on
// a small disk of its own from the start, filled up to `spare` bytes (whole pages). It puts
// back permissions and unmounts what it mounted when it goes.
class FailingFolder
{
public:
    explicit FailingFolder(WriteFailure failure, qint64 spare = 0);
    ~FailingFolder();
    FailingFolder(const FailingFolder&) = delete;
    FailingFolder& operator=(const FailingFolder&) = delete;

    QString folder() const { return m_folder; }
    QString filePath(const QString& name) const;

    // Puts bytes in the file (unless the failure leaves no file) and makes writing it fail.
    // Returns why the failure cannot be made here, to skip the test, or an empty text.
    QString arrange(const QString& name, const QByteArray& bytes);

    // What the folder holds, to show that a failed write left nothing behind.
    QStringList entries() const;

private:
    WriteFailure m_failure;
    qint64 m_spare;
    QTemporaryDir m_dir;
    std::unique_ptr<SmallTmpfs> m_disk;
    QString m_folder;
};

} // namespace quillby::test
