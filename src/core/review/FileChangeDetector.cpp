/*
 * For each of the job's three files it keeps an absolute path, the size and modification time last
 * known, and flags for a change seen, a hold and news during a hold. Watcher events and checkNow()
 * calls both come down to comparing a fresh stamp with the known one and, on a difference, storing
 * the new stamp and emitting changed(). hold() delays the watcher's events until release.
 */
#include "review/FileChangeDetector.h"

#include <QFileInfo>

#include <utility>

namespace quillby {

FileChangeDetector::FileChangeDetector(QObject* parent)
    : QObject(parent)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FileChangeDetector::fileEvent);
}

FileChangeDetector::Stamp FileChangeDetector::stampOf(const QString& path)
{
    // An empty path or a path that is not a regular file gives the default stamp, so a file that
    // vanishes or appears differs from the known one.
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return {true, info.size(), info.lastModified()};
}

void FileChangeDetector::rewatch(const QString& path)
{
    // A file replaced by a rename is a new file: the old watch followed the old one.
    if (m_watcher.files().contains(path))
        m_watcher.removePath(path);
    if (QFileInfo(path).isFile())
        m_watcher.addPath(path);
}

void FileChangeDetector::watch(const Job& job)
{
    // Paths of the previous job stop being watched.
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    const QString paths[FileCount] = {job.OriginalFile, job.TranslationFile, job.ReferenceFile};
    for (int file = 0; file < FileCount; ++file) {
        // A file not chosen gets an empty path, and acceptCurrent(), checkNow() and markChanged()
        // then do nothing for it.
        m_paths[file] = Job::isChosen(paths[file]) ? QFileInfo(paths[file]).absoluteFilePath() : QString();
        m_known[file] = stampOf(m_paths[file]);
        m_changed[file] = false;
        m_newsWhileHeld[file] = false;
        // A path already watched, as when two of the job's files are the same, is not added again.
        if (!m_paths[file].isEmpty() && !m_watcher.files().contains(m_paths[file]))
            rewatch(m_paths[file]);
    }
}

void FileChangeDetector::acceptCurrent(File file)
{
    if (m_paths[file].isEmpty())
        return;
    m_known[file] = stampOf(m_paths[file]);
    rewatch(m_paths[file]);
}

bool FileChangeDetector::checkNow(File file)
{
    if (m_paths[file].isEmpty())
        return false;
    const Stamp now = stampOf(m_paths[file]);
    if (now == m_known[file])
        return false;
    // The new stamp becomes the known one, so the same change is reported only once.
    m_known[file] = now;
    m_changed[file] = true;
    emit changed(file);
    return true;
}

void FileChangeDetector::hold(File file, bool held)
{
    m_held[file] = held;
    // std::exchange reads and resets the news flag at once; the file is compared only if news came
    // during the hold.
    if (!held && std::exchange(m_newsWhileHeld[file], false))
        checkNow(file);
}

void FileChangeDetector::markChanged(File file)
{
    if (m_paths[file].isEmpty())
        return;
    m_changed[file] = true;
    emit changed(file);
}

void FileChangeDetector::fileEvent(const QString& path)
{
    // Watching anew first, so a file replaced under the same name keeps being followed.
    rewatch(path);
    // Every file is checked, since more than one of the job's files can share the path.
    for (int file = 0; file < FileCount; ++file) {
        if (m_paths[file] != path)
            continue;
        if (m_held[file])
            m_newsWhileHeld[file] = true;
        else
            checkNow(File(file));
    }
}

} // namespace quillby
