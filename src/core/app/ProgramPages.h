#pragma once

#include <QStringList>
#include <QUrl>

namespace quillby::ProgramPages {

// The About box shows the home page's address and opens the program's page. Both are build
// settings; left empty, each is the user guide that comes with the program, found in the data
// folders (AppPaths::DataFolders) as a file: address, so that the link works offline.
QUrl homePage(const QStringList& dataFolders);
QUrl programPage(const QStringList& dataFolders);

// The address a build setting gives: the setting itself when it is set, else the guide's.
QUrl resolve(const QString& setting, const QStringList& dataFolders);

// The version as the About box and --version show it: "Quillby 1.2.5".
QString titleWithVersion();

} // namespace quillby::ProgramPages
