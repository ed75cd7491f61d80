#include "app/ProgramPages.h"

#include "app/AppPaths.h"
#include "app/BuildInfo.h"

namespace quillby::ProgramPages {

QUrl resolve(const QString& setting, const QStringList& dataFolders)
{
    if (!setting.isEmpty())
        return QUrl(setting);
    const QString guide = AppPaths::findDataFile(dataFolders, QStringLiteral("guide.html"));
    return guide.isEmpty() ? QUrl() : QUrl::fromLocalFile(guide);
}

QUrl homePage(const QStringList& dataFolders)
{
    return resolve(QStringLiteral(QUILLBY_HOME_PAGE), dataFolders);
}

QUrl programPage(const QStringList& dataFolders)
{
    return resolve(QStringLiteral(QUILLBY_PROGRAM_PAGE), dataFolders);
}

QString titleWithVersion()
{
    return QStringLiteral("Quillby %1.%2.%3")
        .arg(QUILLBY_VERSION_MAJOR)
        .arg(QUILLBY_VERSION_MINOR)
        .arg(QUILLBY_VERSION_PATCH);
}

} // namespace quillby::ProgramPages
