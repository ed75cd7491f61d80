/*
 * Finds interface language files across the data folders and keeps the one in use. languageFiles()
 * lists the .lng files in one folder's Language subfolder, sorted by name without regard to case.
 * list() and fileOf() walk the folders in the given order. The current path lives in a
 * function-local static, set and read by the last two functions.
 */
#include "localisation/InterfaceLanguages.h"

#include <QDir>

namespace quillby::InterfaceLanguages {

namespace {

const QString Extension = QStringLiteral(".lng");

QString& currentFile()
{
    static QString path;
    return path;
}

QStringList languageFiles(const QString& dataFolder)
{
    return QDir(folderIn(dataFolder))
        .entryList({QLatin1Char('*') + Extension}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

} // namespace

QString folderIn(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("Language"));
}

QStringList list(const QStringList& dataFolders)
{
    QStringList names;
    for (const QString& folder : dataFolders) {
        for (const QString& file : languageFiles(folder)) {
            const QString name = file.chopped(Extension.size());
            if (name.isEmpty() || name.compare(QStringLiteral("english"), Qt::CaseInsensitive) == 0 ||
                names.contains(name, Qt::CaseInsensitive))
                continue;
            names += name;
        }
    }
    return names;
}

QString fileOf(const QStringList& dataFolders, const QString& name)
{
    // A name with a slash could point outside the Language folder, so it gives "" instead.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || dataFolders.isEmpty())
        return QString();
    const QString wanted = name + Extension;
    for (const QString& folder : dataFolders) {
        const QStringList files = languageFiles(folder);
        // An exact name in a folder wins over a case-insensitive match in the same folder; only
        // then does the second loop accept "ITALIANO" for Italiano.lng.
        if (files.contains(wanted))
            return QDir(folderIn(folder)).filePath(wanted);
        for (const QString& file : files) {
            if (file.compare(wanted, Qt::CaseInsensitive) == 0)
                return QDir(folderIn(folder)).filePath(file);
        }
    }
    // With no match anywhere, the path is built in the first folder, so callers get a file that
    // does not exist rather than "".
    return QDir(folderIn(dataFolders.first())).filePath(wanted);
}

void SetInterfaceLanguageFile(const QString& path)
{
    currentFile() = path;
}

QString InterfaceLanguageFile()
{
    return currentFile();
}

} // namespace quillby::InterfaceLanguages
