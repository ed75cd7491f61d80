#pragma once

#include "job/Job.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>

#include <array>

namespace quillby {

// Notices when another program changes one of the job's files. A watcher reports changes
// as they happen; since watchers miss some (network folders, a file replaced twice in a
// row), a caller also asks checkNow() before it writes. A file counts as changed when its
// size or modification time differs from the version we know: the one at watch() or the
// one our own last write left (acceptCurrent()), so our own writes are no changes.
class FileChangeDetector : public QObject
{
    Q_OBJECT

public:
    enum File
    {
        Original,
        Translation,
        Reference,
    };
    static constexpr int FileCount = 3;

    explicit FileChangeDetector(QObject* parent = nullptr);

    // Takes the job's files as they are now and forgets every change seen so far.
    void watch(const Job& job);
    // The file as it is now is our own doing.
    void acceptCurrent(File file);
    // Compares the file with the version we know. A difference is reported by changed(),
    // once, and the result is true.
    bool checkNow(File file);
    // While held, the watcher's news of the file waits: our own writes in flight change it, and
    // they are accepted when they land. A release looks at the file again if news came.
    void hold(File file, bool held);
    // Another program's change, noticed by a write that kept it.
    void markChanged(File file);
    // Whether any change of the file was seen since watch().
    bool changedSinceWatch(File file) const { return m_changed[file]; }
    QString path(File file) const { return m_paths[file]; }

signals:
    void changed(quillby::FileChangeDetector::File file);

private:
    struct Stamp
    {
        bool exists = false;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Stamp& other) const = default;
    };

    static Stamp stampOf(const QString& path);
    void fileEvent(const QString& path);
    void rewatch(const QString& path);

    QFileSystemWatcher m_watcher;
    std::array<QString, FileCount> m_paths;
    std::array<Stamp, FileCount> m_known;
    std::array<bool, FileCount> m_changed{};
    std::array<bool, FileCount> m_held{};
    std::array<bool, FileCount> m_newsWhileHeld{};
};

} // namespace quillby
