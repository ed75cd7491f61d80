#pragma once

#include <QString>
#include <QStringList>

namespace quillby::AppPaths {

// The executable's folder.
QString AppFolder();

// The settings file: beside the executable, named after it in lower case with ".ini", so
// that a portable copy carries its settings. An installed copy (run from the folder the build
// installs the executable to), and one whose folder cannot be written, keep a file of the
// same name in the per-user configuration folder.
QString defaultSettingsFile();

// The rule above for a given folder and executable name, for tests.
QString settingsFileFor(const QString& appFolder, const QString& executableName, const QString& userConfigFolder,
                        const QString& installFolder = QString());

// The folders that may hold the program's data (the "Language" folder, the user guide), in
// the order they are searched; the first that holds a file wins:
// 1. the program's own folder, so that a portable copy or a build tree carries its data;
// 2. the per-user and system data folders of the program (QStandardPaths::AppDataLocation);
// 3. the install prefix's share/quillby, found relative to the executable, so that an
//    installed program finds its data wherever the prefix is.
// Only existing folders are listed, each once.
QStringList DataFolders(const QString& appFolder);

// The path of the first file of that name in the folders, or "" when none holds it.
QString findDataFile(const QStringList& folders, const QString& name);

} // namespace quillby::AppPaths
