/*
 * Loads a job into the store through JobReader and brings back the bookmarked row. While the store
 * is reset in one step, the load window shows a busy pointer, stops drawing and hides its panes.
 * Afterwards they are shown again and the saved caption is put back.
 */
#include "job/JobLoader.h"

#include "ini/ProfileAccess.h"
#include "job/JobReader.h"
#include "job/JobStore.h"
#include "job/LoadWindow.h"
#include "models/SectionTree.h"
#include "models/TranslationTable.h"

namespace quillby::JobLoader {

// Reads frmTranslator/Bookmark with "0" as the default. Text that toInt cannot parse, such as
// "abc", gives 0.
int readBookmark(const QString& settingsFile)
{
    bool ok = false;
    const int bookmark =
        ReadProfileValue(settingsFile, QStringLiteral("frmTranslator"), QStringLiteral("Bookmark"), QStringLiteral("0"))
            .trimmed()
            .toInt(&ok);
    return ok ? bookmark : 0;
}

bool LoadFile(const Job& job, const Options& options, TranslationTable& table, SectionTree& tree, LoadWindow& window)
{
    JobReader::Outcome outcome = JobReader::read(job, options.safeMode);
    if (options.problems)
        *options.problems = outcome.problems;
    if (!outcome.originalFound)
        return false;

    // The store is chosen in this order: the one given in Options, then the table's own, then a
    // new one parented to the table.
    JobStore* store = options.store ? options.store : table.store();
    if (!store)
        store = new JobStore(&table);
    table.setStore(store);
    tree.setStore(store);

    window.setBusyPointer(true);
    window.freezeDrawing();
    window.setPanesVisible(false);
    const QString caption = window.caption();
    // Each section row sets the caption in turn, so it ends on the last section. The caption saved
    // above is restored at the end.
    for (const JobRow& row : std::as_const(outcome.rows)) {
        if (!row.isKey())
            window.setCaption(row.section);
    }

    // One reset: the views rebuild once, not row by row.
    store->reset(job, std::move(outcome.rows), options.safeMode);
    const int rows = store->rowCount();

    // Row 2 is made current whatever the bookmark is.
    window.setCurrentRow(2);

    int bookmark = readBookmark(options.settingsFile);
    // A bookmark past the last row falls back to row 1: bookmark 500 in a 300-row job gives 1. A
    // bookmark of 0 or less shows nothing.
    if (bookmark > rows)
        bookmark = 1;
    if (bookmark >= 1) {
        window.showCell(bookmark, 1);
        window.selectNode(bookmark);
        window.nodeClick(bookmark);
    }

    window.setBusyPointer(false);
    window.setPanesVisible(true);
    window.unfreezeDrawing();
    window.setCaption(caption);
    window.focusTable();
    return true;
}

} // namespace quillby::JobLoader
