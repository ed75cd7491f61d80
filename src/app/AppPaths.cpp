/*
 * Chooses the settings file's path. A file named after the executable goes beside it when that
 * folder is writable and the file is absent or writable. Otherwise the per-user configuration
 * folder is used, and it is created first.
 */
#include "app/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quillby::AppPaths {

QString AppFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString settingsFileFor(const QString& appFolder, const QString& executableName, const QString& userConfigFolder)
{
    // completeBaseName drops only the last suffix, so "Quillby.exe" gives "quillby.ini".
    const QString name = QFileInfo(executableName).completeBaseName().toLower() + QStringLiteral(".ini");
    const QString beside = QDir(appFolder).filePath(name);
    const QFileInfo folder(appFolder);
    const QFileInfo existing(beside);
    // A read-only settings file beside the program sends the settings to the user's folder, even
    // when the folder itself is writable.
    if (folder.isDir() && folder.isWritable() && (!existing.exists() || existing.isWritable()))
        return beside;
    // The result of mkpath is not checked: the path in that folder is returned either way.
    QDir().mkpath(userConfigFolder);
    return QDir(userConfigFolder).filePath(name);
}

QString defaultSettingsFile()
{
    return settingsFileFor(AppFolder(), QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                           QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

} // namespace quillby::AppPaths
