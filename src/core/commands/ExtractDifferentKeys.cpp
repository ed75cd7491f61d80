/*
 * Extracts the rows whose shown translation differs from the original into a file in the
 * translation's style, by default Temp.txt in the home folder. run asks first, then checks an
 * existing output by comparing its SHA-1 with the hash kept in the app settings. It then calls
 * extract under a busy pointer and reports the outcome. extract refuses job files and links, and
 * writes the output atomically or removes an old one when nothing differs. The stored hash changes
 * only when the usual output path was the target.
 */
#include "commands/ExtractDifferentKeys.h"

#include "commands/BusyPointer.h"
#include "commands/KeyRowsFile.h"
#include "ini/AtomicFile.h"
#include "ini/FileIdentity.h"
#include "ini/FileReader.h"
#include "ini/IniDocument.h"
#include "ini/ProfileAccess.h"
#include "job/JobStore.h"
#include "session/CommandHost.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quillby::ExtractDifferentKeys {

namespace {

// Where the settings keep the hash of the last output written to outputPath().
const QString LastOutputSection = QStringLiteral("Common");
// The stored value is the SHA-1 hex of the bytes last written, or empty when the last extract
// wrote no file.
const QString LastOutputKey = QStringLiteral("LastExtract");

QString hashOf(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// A file at the output that the last extract did not write there (or that was changed
// since) may be the user's own work, which a run must not replace unasked.
bool holdsOtherWork(const QString& output)
{
    const QFileInfo info(output);
    // Returning false here means no question is asked; extract then refuses the link, or the write
    // fails on the folder.
    if (info.isSymLink() || !info.isFile())
        return false; // a link is refused by the write, a folder fails it
    QByteArray bytes;
    // A file that cannot be read is treated as someone else's work, so the user is asked.
    if (!FileReader::read(output, bytes))
        return true;
    // With no stored hash the default empty string never equals a 40-character hex, so any
    // existing file counts as other work.
    return hashOf(bytes) != GetAppSetting(LastOutputSection, LastOutputKey, QString());
}

// No output is no file: an old one goes. One that was made read-only on purpose stays, as
// the atomic write would leave it.
Result removeOldOutput(const QString& path)
{
    const QFileInfo info(path);
    // Nothing to remove is success, so an empty extract with no old output still succeeds.
    if (!info.exists())
        return Result::success();
    const QString shown = QDir::toNativeSeparators(path);
    if (info.isDir())
        return Result::failure(QCoreApplication::translate("ExtractDifferentKeys",
                                                           "Could not remove \"%1\": it is a folder.",
                                                           "ExtractOutputIsFolder")
                                   .arg(shown));
    // Any write bit for owner, group or other counts; a file with none set is left in place and
    // reported.
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (!(info.permissions() & anyWrite))
        return Result::failure(QCoreApplication::translate("ExtractDifferentKeys",
                                                           "Could not remove \"%1\": the file is read-only.",
                                                           "ExtractOutputReadOnly")
                                   .arg(shown));
    QFile file(path);
    if (!file.remove())
        return Result::failure(QCoreApplication::translate("ExtractDifferentKeys", "Could not remove \"%1\": %2.",
                                                           "ExtractOutputNotRemoved")
                                   .arg(shown, file.errorString()));
    return Result::success();
}

// The output replaces whatever has its name, which must never be one of the job's files.
Result checkNotAJobFile(const Job& job, const QString& output)
{
    // Only chosen files are compared, through FileIdentity::same rather than by path text.
    for (const QString& path : {job.OriginalFile, job.TranslationFile, job.ReferenceFile}) {
        if (Job::isChosen(path) && FileIdentity::same(path, output))
            return Result::failure(
                QCoreApplication::translate("ExtractDifferentKeys",
                                            "Could not write \"%1\": it is one of the job's own files.",
                                            "ExtractOutputIsJobFile")
                    .arg(QDir::toNativeSeparators(output)));
    }
    return Result::success();
}

} // namespace

QString caption()
{
    return QCoreApplication::translate("ExtractDifferentKeys", "Extract Different Only", "ExtractCaption");
}

// The usual output: Temp.txt in the home folder.
QString outputPath()
{
    return QDir(QDir::homePath()).filePath(QStringLiteral("Temp.txt"));
}

Result extract(const JobStore& store, const QString& output, int* count, QByteArray* bytes)
{
    // The job-file and link checks come before anything is built, so a refused output leaves the
    // disk untouched.
    if (Result apart = checkNotAJobFile(store.job(), output); !apart)
        return apart;
    // Neither the write nor the removal of an old output goes through a link.
    if (QFileInfo(output).isSymLink())
        return Result::failure(
            QCoreApplication::translate("ExtractDifferentKeys",
                                        "Could not write \"%1\": it is a symbolic link, which is never followed "
                                        "for this file. Remove the link, then extract again.",
                                        "ExtractOutputIsLink")
                .arg(QDir::toNativeSeparators(output)));
    IniDocument extracted;
    // The extracted document starts empty but shaped like the translation file, so the output
    // reads like it.
    if (Result empty = KeyRowsFile::emptyInStyleOf(store.job().TranslationFile, extracted); !empty)
        return empty;
    int different = 0;
    // The callback counts each row whose shown translation differs from its original and returns
    // that test to KeyRowsFile::write; the int argument is not used.
    const Result written = KeyRowsFile::write(extracted, store.rows(), [&different](int, const JobRow& row) {
        const bool differs = row.shownTranslation() != row.original;
        different += differs ? 1 : 0;
        return differs;
    });
    if (!written)
        return written;
    // Zero differences means no file: an old output is removed rather than replaced by an empty
    // one.
    const QByteArray outputBytes = different == 0 ? QByteArray() : extracted.toBytes();
    if (Result replaced = different == 0 ? removeOldOutput(output)
                                         : AtomicFile::write(output, outputBytes, AtomicFile::Links::Refuse);
        !replaced)
        return replaced;
    // count and bytes are optional and set only on success.
    if (count)
        *count = different;
    if (bytes)
        *bytes = outputBytes;
    return Result::success();
}

void run(const JobStore& store, CommandHost& host)
{
    // The last argument false is passed as the question's default.
    if (!host.ask(QCoreApplication::translate("ExtractDifferentKeys", "Extract only different keys from translation?",
                                              "ExtractQuestion"),
                  caption(), CommandHost::Icon::Exclamation, false))
        return;
    QString output = outputPath();
    // Only an existing file that the last extract did not write, or that changed since, triggers
    // the three-way question.
    if (holdsOtherWork(output)) {
        const QString question =
            QStringLiteral("\"%1\" was not written by the last extract, or was changed since. Replace it with the "
                           "different keys?\n\nYes replaces it; Save chooses another file to write them to; Cancel "
                           "extracts nothing.")
                .arg(QDir::toNativeSeparators(output));
        switch (host.askReplace(question, caption())) {
        case CommandHost::Replace::Replace:
            break;
        case CommandHost::Replace::SaveElsewhere:
            // The save dialog starts in the usual output's folder; an empty answer means
            // cancelled.
            output = host.askSavePath(caption(), QFileInfo(output).absolutePath());
            if (output.isEmpty())
                return;
            break;
        case CommandHost::Replace::Cancel:
            return;
        }
    }
    int count = 0;
    QByteArray written;
    Result extracted = Result::success();
    {
        // The busy pointer is scoped to the extract alone, so it is gone before any message box
        // appears.
        BusyPointer busy(host);
        extracted = extract(store, output, &count, &written);
    }
    // Only the usual output is ours to replace at the next run. A settings file that cannot
    // be written only makes that run ask.
    if (extracted && QFileInfo(output).absoluteFilePath() == QFileInfo(outputPath()).absoluteFilePath())
        static_cast<void>(SaveAppSetting(LastOutputSection, LastOutputKey, count == 0 ? QString() : hashOf(written)));
    // A failure shows the reason from extract under a general heading.
    if (!extracted) {
        host.tell(QCoreApplication::translate("ExtractDifferentKeys", "The different keys were not extracted.\n\n%1",
                                              "ExtractFailed")
                      .arg(extracted.error()),
                  caption(), CommandHost::Icon::Critical);
        return;
    }
    // Success reports how many keys were extracted and where; with zero, no file was left at that
    // path.
    host.tell(
        QCoreApplication::translate("ExtractDifferentKeys", "%1 different keys extracted in the file %2", "ExtractDone")
            .arg(count)
            .arg(QDir::toNativeSeparators(output)),
        QString(), CommandHost::Icon::Information);
}

} // namespace quillby::ExtractDifferentKeys
