/*
 * Turns the About box's build settings into addresses. A non-empty setting is used as given.
 * Otherwise the address is the guide from the data folders, or else the guide built into the
 * resources, copied to the cache so a browser can open it. When neither is found the result is an
 * empty QUrl.
 */
#include "app/ProgramPages.h"

#include "app/AppPaths.h"
#include "app/BuildInfo.h"
#include "ini/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace quillby::ProgramPages {

namespace {

// The built-in guide as a file a browser can open, in the user's cache; none when it
// cannot be written there.
QString builtInGuide()
{
    QFile resource(QStringLiteral(":/quillby/guide.html"));
    if (!resource.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = resource.readAll();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // No cache folder, or one that cannot be made, means no built-in guide.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    const QString path = QDir(folder).filePath(QStringLiteral("guide.html"));
    QFile kept(path);
    // A cached copy with identical bytes is reused, so each call does not rewrite it.
    if (kept.open(QIODevice::ReadOnly) && kept.readAll() == bytes)
        return path;
    // A failed write gives an empty path, which makes resolve return an empty address.
    return AtomicFile::write(path, bytes, AtomicFile::Links::Refuse) ? path : QString();
}

} // namespace

QUrl resolve(const QString& setting, const QStringList& dataFolders)
{
    if (!setting.isEmpty())
        return QUrl(setting);
    QString guide = AppPaths::findDataFile(dataFolders, QStringLiteral("guide.html"));
    if (guide.isEmpty())
        guide = builtInGuide();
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
