/*
 * Rebuilds the translated file so that it holds only the original's keys, and wraps that as a
 * command. purge checks that a file is chosen and that the job has keys. Then, inside the store's
 * rewrite, it builds an empty document in the old bytes' style and sets each key row's text in row
 * order, recording which texts came from the file and which of ours differ from it. run asks
 * first, with the removals counted on the current file, purges under the busy pointer and reports
 * the counts or the failure.
 */
#include "commands/PurgeTranslationFile.h"

#include "commands/BusyPointer.h"
#include "commands/PurgeRemovals.h"
#include "ini/IniDocument.h"
#include "job/JobReader.h"
#include "job/JobStore.h"
#include "review/JobProgress.h"
#include "session/CommandHost.h"

#include <QCoreApplication>
#include <QDir>

namespace quillby::PurgeTranslationFile {

QString caption()
{
    return QCoreApplication::translate("PurgeTranslationFile", "Purge File", "PurgeCaption");
}

Result purge(JobStore& store, Counts* counts)
{
    const QString path = store.job().TranslationFile;
    if (!Job::isChosen(path))
        return Result::failure(QCoreApplication::translate(
            "PurgeTranslationFile", "No translated file is chosen. Choose the job's files with File \u2192 Select Job.",
            "PurgeNoTranslatedFile"));
    // No key row is what an original that could not be read leaves; the translations stay.
    if (store.keyRowCount() == 0)
        return Result::failure(QCoreApplication::translate("PurgeTranslationFile",
                                                           "The job has no keys, so a purge would leave \"%1\" empty.",
                                                           "PurgeNoKeys")
                                   .arg(QDir::toNativeSeparators(path)));
    Counts counted;
    const Result purged = store.rewriteTranslation([&](JobStore::Rewrite& rewrite) {
        // Each key gets the text the file holds now, read as a load reads it, so that another
        // program's change since the load stays; only a row we wrote in this run keeps ours,
        // and the write checks ask before that overwrites such a change. A row not saved is
        // never written: the user may have refused its text.
        QStringList problems;
        const QList<JobRow>& rows = store.rows();
        // inFile lines up with rows by index; any reading problem aborts the rewrite with its
        // first message.
        const QStringList inFile = JobReader::translationsOf(store.job(), store.safeMode(), rows, problems);
        if (!problems.isEmpty())
            return Result::failure(problems.first());
        rewrite.document =
            std::make_unique<IniDocument>(IniDocument::emptyLike(IniDocument::fromBytes(rewrite.before.bytes, path)));
        rewrite.rows.reserve(store.keyRowCount());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const JobRow& row = rows[i];
            if (!row.isKey())
                continue;
            const int number = int(i + 1);
            // Only edited or replaced rows use the row's own translation; every other state takes
            // the file's current text.
            const bool ours = row.state == RowState::Edited || row.state == RowState::Replaced;
            const QString& text = ours ? row.translation : inFile[i];
            if (Result set = rewrite.document->setValue(row.section, row.key, text); !set)
                return set;
            rewrite.rows.append({number, text});
            // asRead lists the rows taken from the file; overwrites lists our rows whose text
            // differs from what the file holds now, the ones whose write changes the file's text.
            if (!ours)
                rewrite.asRead.insert(number);
            else if (text != inFile[i])
                rewrite.overwrites.append({number, text});
            ++counted.keys;
            // A row counts as untranslated only when its text equals its original and it needs
            // translating.
            if (text == row.original && row.needsTranslation())
                ++counted.untranslated;
        }
        return Result::success();
    });
    if (!purged)
        return purged;
    // counts is filled only on success.
    if (counts)
        *counts = counted;
    return Result::success();
}

void run(JobStore& store, CommandHost& host, const JobProgress* progress)
{
    const QString question =
        QCoreApplication::translate("PurgeTranslationFile", "Purge translation file?\n\n%1\n%2", "PurgeQuestion")
            .arg(PurgeRemovals::count(store).describe(),
                 QCoreApplication::translate("PurgeTranslationFile", "Undo (Ctrl+Z) puts the file back as it was.",
                                             "PurgeUndoHint"));
    if (!host.ask(question, caption(), CommandHost::Icon::Exclamation, false))
        return;
    Counts counts;
    Result purged = Result::success();
    {
        // The busy pointer's scope ends before any message box appears.
        BusyPointer busy(host);
        purged = purge(store, &counts);
    }
    if (!purged) {
        host.tell(QCoreApplication::translate("PurgeTranslationFile",
                                              "The translated file was not purged; it is as it was.\n\n%1",
                                              "PurgeFailed")
                      .arg(purged.error()),
                  caption(), CommandHost::Icon::Critical);
        return;
    }
    // The progress panel's count, once the purge's rows are in it: the two always agree.
    int marked = 0;
    if (progress) {
        // With 120 keys in the panel and 100 done, the report reads "120 keys (20 are
        // untranslated)", replacing the purge's own counts.
        counts.keys = progress->total();
        counts.untranslated = progress->total() - progress->done();
        marked = progress->marked();
    }
    QString report = QCoreApplication::translate("PurgeTranslationFile", "%1 keys (%2 are untranslated)", "PurgeDone")
                         .arg(counts.keys)
                         .arg(counts.untranslated);
    // The note appears only when some keys are marked identical on purpose.
    if (marked > 0)
        report += QLatin1String("\n\n") +
                  QCoreApplication::translate("PurgeTranslationFile",
                                              "Keys marked identical on purpose (%1) count as translated, as in the "
                                              "progress panel.",
                                              "PurgeMarkedCount")
                      .arg(marked);
    host.tell(report, QString(), CommandHost::Icon::Information);
}

} // namespace quillby::PurgeTranslationFile
