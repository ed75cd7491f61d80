/*
 * Decides where settings and data files are looked for. settingsFileFor prefers the executable's
 * folder. It sends an installed copy, recognised by comparing canonical paths with the build's
 * install folder, to the per-user configuration folder, and moves an old settings file there once.
 * DataFolders builds the ordered, duplicate-free list of existing data folders, and findDataFile
 * returns the first file of a name in them.
 */
#include "app/AppPaths.h"

#include "app/BuildInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace quillby::AppPaths {

QString AppFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString settingsFileFor(const QString& appFolder, const QString& executableName, const QString& userConfigFolder,
                        const QString& installFolder)
{
    const QString name = QFileInfo(executableName).completeBaseName().toLower() + QStringLiteral(".ini");
    const QString beside = QDir(appFolder).filePath(name);
    const QString inConfig = QDir(userConfigFolder).filePath(name);
    const QFileInfo folder(appFolder);
    const QFileInfo existing(beside);
    // canonicalFilePath is empty for a folder that does not exist, so an absent or empty install
    // folder never marks a copy as installed.
    const QString canonicalInstall = installFolder.isEmpty() ? QString() : QFileInfo(installFolder).canonicalFilePath();
    const bool installed = !canonicalInstall.isEmpty() && folder.canonicalFilePath() == canonicalInstall;
    // An installed copy never uses its own folder, even when it could write there.
    if (!installed && folder.isDir() && folder.isWritable() && (!existing.exists() || existing.isWritable()))
        return beside;
    QDir().mkpath(userConfigFolder);
    // Earlier versions kept an installed copy's settings in the program's folder when they
    // could write there (as root): they move to the user's folder once.
    if (installed && existing.isFile() && !QFileInfo::exists(inConfig))
        QFile::rename(beside, inConfig);
    return inConfig;
}

QString defaultSettingsFile()
{
    return settingsFileFor(AppFolder(), QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                           QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                           QStringLiteral(QUILLBY_INSTALL_BINDIR));
}

QStringList DataFolders(const QString& appFolder)
{
    QStringList candidates{appFolder};
    candidates += QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    candidates += QDir(appFolder).filePath(QStringLiteral(QUILLBY_DATA_FROM_BIN));
    QStringList folders;
    QStringList seen;
    // Duplicates are found by canonical path, so links to one folder count once, and the first
    // candidate in order is kept. The cleaned path as given is listed, not the canonical one.
    for (const QString& candidate : std::as_const(candidates)) {
        const QString canonical = QFileInfo(candidate).canonicalFilePath();
        if (canonical.isEmpty() || seen.contains(canonical) || !QFileInfo(canonical).isDir())
            continue;
        seen += canonical;
        folders += QDir::cleanPath(candidate);
    }
    return folders;
}

QString findDataFile(const QStringList& folders, const QString& name)
{
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(name);
        // A folder bearing the name is passed over: only a file ends the search.
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

} // namespace quillby::AppPaths
