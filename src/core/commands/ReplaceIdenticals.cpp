/*
 * Copies one key row's shown translation to every key row with exactly the same original, marking
 * those rows replaced. run refuses rows that accepts() rejects with a beep and asks for
 * confirmation. It asks again when any other matching row holds text that was not saved. It then
 * writes all the matches through one setTranslations call and reports how many other rows changed.
 */
#include "commands/ReplaceIdenticals.h"

#include "job/JobStore.h"

#include "localisation/CountedPhrase.h"
#include "session/CommandHost.h"
#include <QCoreApplication>

namespace quillby::ReplaceIdenticals {

QString caption()
{
    return QCoreApplication::translate("ReplaceIdenticals", "Global Replace", "ReplaceCaption");
}

bool accepts(const JobStore& store, int row)
{
    // Key rows whose original starts with '[' are refused.
    return store.isKeyRow(row) && !store.row(row).original.startsWith(u'[');
}

QString question(const JobStore& store, int row)
{
    const JobRow& source = store.row(row);
    const QString translation = source.shownTranslation();
    QString text;
    // The alert line is added when the translation still equals the original.
    if (translation == source.original)
        text = QCoreApplication::translate("ReplaceIdenticals", "ALERT: IDENTICAL KEYS", "ReplaceAlertIdentical") +
               QStringLiteral("\r\n");
    // Both texts in one arg(), so that a "%1" in the original stays as it is.
    return text + QCoreApplication::translate("ReplaceIdenticals", "Replace: %1\nWith: %2?", "ReplaceQuestion")
                      .replace(QLatin1Char('\n'), QStringLiteral("\r\n"))
                      .arg(source.original, translation);
}

QList<int> matchingRows(const JobStore& store, int row)
{
    // The comparison is exact and case-sensitive, and the source row itself is among the matches.
    const QString& original = store.row(row).original;
    QList<int> rows;
    for (int r = 1; r <= store.rowCount(); ++r) {
        const JobRow& candidate = store.row(r);
        if (candidate.isKey() && candidate.original == original)
            rows.append(r);
    }
    return rows;
}

Result replace(JobStore& store, int row, int* count)
{
    if (!accepts(store, row))
        return Result::failure(QStringLiteral("Row %1 is not a key row whose translation can be copied.").arg(row));
    // The shown translation is read once, before any edit, so every match gets the same text.
    const QString translation = store.row(row).shownTranslation();
    QList<JobStore::Edit> edits;
    for (const int match : matchingRows(store, row))
        edits.append({match, translation});
    // All matching rows go in one call; count is set only when it succeeds.
    if (Result written = store.setTranslations(edits, RowState::Replaced); !written)
        return written;
    if (count)
        *count = int(edits.size());
    return Result::success();
}

void run(JobStore& store, int row, CommandHost& host)
{
    if (!accepts(store, row)) {
        host.beep();
        return;
    }
    if (!host.ask(question(store, row), caption(), CommandHost::Icon::Question, true))
        return;
    // Other rows' typed text whose write failed is the only copy of it: ask before it goes.
    int notSaved = 0;
    // The source row is left out, since its text is the one being copied.
    for (const int match : matchingRows(store, row))
        notSaved += match != row && store.row(match).state == RowState::NotSaved ? 1 : 0;
    if (notSaved > 0 &&
        !host.ask(countedText("ReplaceIdenticals",
                              "%n translation that would be replaced was not saved to the translated file. What was "
                              "typed there is still in the table, marked as not saved, and would be lost.\n\nReplace "
                              "it anyway?|%n translations that would be replaced were not saved to the translated "
                              "file. What was typed there is still in the table, marked as not saved, and would be "
                              "lost.\n\nReplace them anyway?",
                              "ReplaceDropsUnsaved", notSaved),
                  caption(), CommandHost::Icon::Exclamation, false))
        return;
    int count = 0;
    if (Result replaced = replace(store, row, &count); !replaced) {
        host.tell(
            QCoreApplication::translate("ReplaceIdenticals",
                                        "No translation was replaced; the translated file and the table are as they "
                                        "were.\n\n%1",
                                        "ReplaceFailed")
                .arg(replaced.error()),
            caption(), CommandHost::Icon::Critical);
        return;
    }
    // The count includes the source row, so 4 matching rows report "3 substitutions".
    host.tell(QCoreApplication::translate("ReplaceIdenticals", "%1 substitutions", "ReplaceCount").arg(count - 1),
              caption(), CommandHost::Icon::Information);
}

} // namespace quillby::ReplaceIdenticals
