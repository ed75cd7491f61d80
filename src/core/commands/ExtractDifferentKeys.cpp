#include "commands/ExtractDifferentKeys.h"

#include "commands/BusyPointer.h"
#include "commands/KeyRowsFile.h"
#include "ini/IniDocument.h"
#include "job/JobStore.h"
#include "session/CommandHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quillby::ExtractDifferentKeys {

namespace {

// No output is no file: an old one goes. One that was made read-only on purpose stays, as
// the atomic write would leave it.
Result removeOldOutput(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Result::success();
    const QString shown = QDir::toNativeSeparators(path);
    if (info.isDir())
        return Result::failure(QStringLiteral("Could not remove \"%1\": it is a folder.").arg(shown));
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (!(info.permissions() & anyWrite))
        return Result::failure(QStringLiteral("Could not remove \"%1\": the file is read-only.").arg(shown));
    QFile file(path);
    if (!file.remove())
        return Result::failure(QStringLiteral("Could not remove \"%1\": %2.").arg(shown, file.errorString()));
    return Result::success();
}

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.absoluteFilePath() == second.absoluteFilePath())
        return true;
    const QString canonical = first.canonicalFilePath();
    return !canonical.isEmpty() && canonical == second.canonicalFilePath();
}

// The output replaces whatever has its name, which must never be one of the job's files.
Result checkNotAJobFile(const Job& job, const QString& output)
{
    for (const QString& path : {job.OriginalFile, job.TranslationFile, job.ReferenceFile}) {
        if (Job::isChosen(path) && sameFile(path, output))
            return Result::failure(QStringLiteral("Could not write \"%1\": it is one of the job's own files.")
                                       .arg(QDir::toNativeSeparators(output)));
    }
    return Result::success();
}

} // namespace

QString caption()
{
    return QStringLiteral("Extract Different Only");
}

QString outputPath()
{
    return QDir(QDir::homePath()).filePath(QStringLiteral("Temp.txt"));
}

Result extract(const JobStore& store, const QString& output, int* count)
{
    if (Result apart = checkNotAJobFile(store.job(), output); !apart)
        return apart;
    IniDocument extracted;
    if (Result empty = KeyRowsFile::emptyInStyleOf(store.job().TranslationFile, extracted); !empty)
        return empty;
    int different = 0;
    const Result written = KeyRowsFile::write(extracted, store.rows(), [&different](int, const JobRow& row) {
        const bool differs = row.shownTranslation() != row.original;
        different += differs ? 1 : 0;
        return differs;
    });
    if (!written)
        return written;
    if (Result replaced = different == 0 ? removeOldOutput(output) : extracted.save(output); !replaced)
        return replaced;
    if (count)
        *count = different;
    return Result::success();
}

void run(const JobStore& store, CommandHost& host)
{
    if (!host.ask(QStringLiteral("Extract only different keys from translation?"), caption(),
                  CommandHost::Icon::Exclamation, false))
        return;
    const QString output = outputPath();
    int count = 0;
    Result extracted = Result::success();
    {
        BusyPointer busy(host);
        extracted = extract(store, output, &count);
    }
    if (!extracted) {
        host.tell(QStringLiteral("The different keys were not extracted.\n\n%1").arg(extracted.error()), caption(),
                  CommandHost::Icon::Critical);
        return;
    }
    host.tell(
        QStringLiteral("%1 different keys extracted in the file %2").arg(count).arg(QDir::toNativeSeparators(output)),
        QString(), CommandHost::Icon::Information);
}

} // namespace quillby::ExtractDifferentKeys
