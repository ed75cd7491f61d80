/*
 * Keeps the rows whose write failed as a JSON document with a format tag, the translated file's
 * cleaned absolute path and a list of row objects of five strings each. pathFor names the file
 * after a hash of that path, so each translated file gets its own file in the folder. write
 * removes the file when there are no rows. read refuses a file whose tag or stored path does not
 * match.
 */
#include "session/RecoveryFile.h"

#include "ini/AtomicFile.h"
#include "ini/FileReader.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quillby::RecoveryFile {

namespace {

const QLatin1String Format("quillby-recovery-1");

// A translated file reached by a relative path, or by one with "." or ".." parts, gives the same
// identity, so the file name and the stored path agree however the file was opened.
QString identity(const QString& translationFile)
{
    return QDir::cleanPath(QFileInfo(translationFile).absoluteFilePath());
}

} // namespace

// The hex SHA-1 is 40 characters, so each recovery file is named with those 40 characters followed
// by ".json".
QString pathFor(const QString& folder, const QString& translationFile)
{
    const QByteArray hash =
        QCryptographicHash::hash(identity(translationFile).toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(folder).filePath(QString::fromLatin1(hash) + QStringLiteral(".json"));
}

Result write(const QString& path, const QString& translationFile, const QList<Row>& rows)
{
    // With no rows, a file that does not exist counts as success, and a file that cannot be
    // removed gives a failure carrying the reason.
    if (rows.isEmpty()) {
        QFile file(path);
        if (file.exists() && !file.remove())
            return Result::failure(QCoreApplication::translate("RecoveryFile",
                                                               "The recovery file \"%1\" could not be removed: %2",
                                                               "RecoveryNotRemoved")
                                       .arg(QDir::toNativeSeparators(path), file.errorString()));
        return Result::success();
    }
    QJsonArray list;
    for (const Row& row : rows) {
        list.append(QJsonObject{{QStringLiteral("section"), row.section},
                                {QStringLiteral("key"), row.key},
                                {QStringLiteral("original"), row.original},
                                {QStringLiteral("text"), row.text},
                                {QStringLiteral("error"), row.error}});
    }
    const QJsonObject root{{QStringLiteral("format"), Format},
                           {QStringLiteral("translationFile"), identity(translationFile)},
                           {QStringLiteral("rows"), list}};
    // The folder is made before the write because the data folder may not exist yet; mkpath also
    // succeeds when the folder is already there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return Result::failure(QCoreApplication::translate("RecoveryFile",
                                                           "The folder of the recovery file \"%1\" could not be made.",
                                                           "RecoveryFolderNotMade")
                                   .arg(QDir::toNativeSeparators(path)));
    return AtomicFile::write(path, QJsonDocument(root).toJson());
}

Result read(const QString& path, const QString& translationFile, QList<Row>& rows)
{
    // Clearing first means every failure, and a missing file, leaves rows empty.
    rows.clear();
    QByteArray bytes;
    bool existed = false;
    // A failed read is passed on as it is, and a file that does not exist returns the reader's
    // success with no rows.
    if (Result loaded = FileReader::read(path, bytes, &existed); !loaded || !existed)
        return loaded;
    QJsonParseError parsed;
    const QJsonObject root = QJsonDocument::fromJson(bytes, &parsed).object();
    // A document that is not an object gives an empty object, whose missing tag fails the format
    // test as well.
    if (parsed.error != QJsonParseError::NoError || root.value(QStringLiteral("format")).toString() != Format)
        return Result::failure(
            QCoreApplication::translate("RecoveryFile", "The recovery file \"%1\" is damaged.", "RecoveryDamaged")
                .arg(QDir::toNativeSeparators(path)));
    // A file that names another translated file is refused rather than merged into this one.
    if (root.value(QStringLiteral("translationFile")).toString() != identity(translationFile))
        return Result::failure(
            QCoreApplication::translate("RecoveryFile", "The recovery file \"%1\" belongs to another translated file.",
                                        "RecoveryOtherFile")
                .arg(QDir::toNativeSeparators(path)));
    // Missing fields become empty strings, and an entry that is not an object gives a row of empty
    // strings.
    for (const QJsonValue value : root.value(QStringLiteral("rows")).toArray()) {
        const QJsonObject row = value.toObject();
        rows.append({row.value(QStringLiteral("section")).toString(), row.value(QStringLiteral("key")).toString(),
                     row.value(QStringLiteral("original")).toString(), row.value(QStringLiteral("text")).toString(),
                     row.value(QStringLiteral("error")).toString()});
    }
    return Result::success();
}

} // namespace quillby::RecoveryFile
