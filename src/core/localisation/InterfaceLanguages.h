#pragma once

#include <QString>
#include <QStringList>

namespace quillby::InterfaceLanguages {

// Interface language files are INI files named after their language ("Italiano.lng"), with one
// section per window and one key per control, in the "Language" folder of a data folder
// (AppPaths::DataFolders). English is built in, so a file english.lng never gets an item of
// its own, and choosing English gives the built-in texts without reading it: it is the model
// of a new language.

// The "Language" folder of a data folder.
QString folderIn(const QString& dataFolder);

// The language names: one per ordinary ".lng" file, its name without the extension, folder
// by folder and by name within a folder. A name found again in a later folder (compared
// without regard to case) is listed once: the first folder wins.
QStringList list(const QStringList& dataFolders);

// The file of a language: name.lng in the first "Language" folder that holds it, the file
// name compared without regard to case (a stored "ITALIANO" finds Italiano.lng). When none
// holds it, the path it would have in the first folder, which does not exist and so leaves
// every caption as built; "" for a name that is no plain file name.
QString fileOf(const QStringList& dataFolders, const QString& name);

// The interface language file in use, read by every window that translates itself.
void SetInterfaceLanguageFile(const QString& path);
QString InterfaceLanguageFile();

} // namespace quillby::InterfaceLanguages
