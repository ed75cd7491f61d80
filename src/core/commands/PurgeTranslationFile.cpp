#include "commands/PurgeTranslationFile.h"

#include "commands/BusyPointer.h"
#include "commands/KeyRowsFile.h"
#include "ini/IniDocument.h"
#include "job/JobStore.h"
#include "session/CommandHost.h"

#include <QDir>

namespace quillby::PurgeTranslationFile {

QString caption()
{
    return QStringLiteral("Purge File");
}

Result purge(JobStore& store, Counts* counts)
{
    const QString path = store.job().TranslationFile;
    if (!Job::isChosen(path))
        return Result::failure(
            QStringLiteral("No translated file is chosen. Choose the job's files with File \u2192 Select Job."));
    // No key row is what an original that could not be read leaves; the translations stay.
    if (store.keyRowCount() == 0)
        return Result::failure(QStringLiteral("The job has no keys, so a purge would leave \"%1\" empty.")
                                   .arg(QDir::toNativeSeparators(path)));
    Counts counted;
    const Result purged = store.rewriteTranslation([&](JobStore::Rewrite& rewrite) {
        rewrite.document = std::make_unique<IniDocument>();
        if (Result empty = KeyRowsFile::emptyInStyleOf(path, *rewrite.document); !empty)
            return empty;
        rewrite.rows.reserve(store.keyRowCount());
        return KeyRowsFile::write(*rewrite.document, store.rows(), [&](int number, const JobRow& row) {
            ++counted.keys;
            if (row.shownTranslation() == row.original)
                ++counted.untranslated;
            rewrite.rows.append({number, row.shownTranslation()});
            return true;
        });
    });
    if (!purged)
        return purged;
    if (counts)
        *counts = counted;
    return Result::success();
}

void run(JobStore& store, CommandHost& host)
{
    if (!host.ask(QStringLiteral("Purge translation file?"), caption(), CommandHost::Icon::Exclamation, false))
        return;
    Counts counts;
    Result purged = Result::success();
    {
        BusyPointer busy(host);
        purged = purge(store, &counts);
    }
    if (!purged) {
        host.tell(QStringLiteral("The translated file was not purged; it is as it was.\n\n%1").arg(purged.error()),
                  caption(), CommandHost::Icon::Critical);
        return;
    }
    host.tell(QStringLiteral("%1 keys (%2 are untranslated)").arg(counts.keys).arg(counts.untranslated), QString(),
              CommandHost::Icon::Information);
}

} // namespace quillby::PurgeTranslationFile
