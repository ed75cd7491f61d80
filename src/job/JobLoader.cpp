/*
 * Fills the translation table and the section tree from a job in one bulk update, with the window
 * frozen and its panes hidden, then brings back the bookmarked row. JobReader supplies the rows
 * already paired with their translations. Each section row becomes a tree root and each key row a
 * child of the last root. Table rows are numbered in the same order from 1, because row 0 is the
 * header.
 */
#include "job/JobLoader.h"

#include "app/ProfileAccess.h"
#include "job/JobReader.h"
#include "job/JobStore.h"
#include "job/LoadWindow.h"
#include "job/SectionTree.h"
#include "job/TranslationTable.h"

namespace quillby::JobLoader {

int readBookmark(const QString& settingsFile)
{
    bool ok = false;
    const int bookmark =
        ReadProfileValue(settingsFile, QStringLiteral("frmTranslator"), QStringLiteral("Bookmark"), QStringLiteral("0"))
            .trimmed()
            .toInt(&ok);
    // Text such as "12a" or an empty value fails toInt and gives 0, which LoadFile treats as no
    // bookmark.
    return ok ? bookmark : 0;
}

bool LoadFile(const Job& job, const Options& options, TranslationTable& table, SectionTree& tree, LoadWindow& window)
{
    JobReader::Outcome outcome = JobReader::read(job, options.safeMode);
    // Problems are passed back even when the original is missing and nothing else happens.
    if (options.problems)
        *options.problems = outcome.problems;
    if (!outcome.originalFound)
        return false;

    window.setBusyPointer(true);
    window.freezeDrawing();
    window.setPanesVisible(false);
    const QString caption = window.caption();

    table.beginBulkUpdate();
    tree.beginBulkUpdate();
    tree.Clear();

    int nextRow = 1;
    int sectionNode = 0;
    for (const JobRow& row : std::as_const(outcome.rows)) {
        if (!row.isKey()) {
            sectionNode = tree.AddRoot(row.section);
            table.AddItem(row.original, QString(), nextRow);
            table.Cell(TranslationTable::BackColour, nextRow, 0, nextRow, 1, RowColours::SectionBackColour);
            table.Cell(TranslationTable::FontBold, nextRow, 0, nextRow, 1, 1);
            // The caption names the section being loaded; the caption saved above is put back at
            // the end.
            window.setCaption(row.section);
        } else {
            tree.AddChild(sectionNode, row.key);
            // Whole texts per cell: a TAB inside a value must not spill into the next column.
            table.AddItem(row.original, row.translation, nextRow);
            if (row.state == RowState::Untranslated)
                table.Cell(TranslationTable::ForeColour, nextRow, 1, RowColours::UntranslatedColour);
        }
        ++nextRow;
    }
    // The rows are moved only after the loop, which reads them.
    if (options.store)
        options.store->reset(job, std::move(outcome.rows));

    // Rows of an earlier load were pushed below the new ones; cut them off.
    table.SetRows(tree.Count() + 1);
    tree.endBulkUpdate();
    table.endBulkUpdate();

    window.setCurrentRow(2);

    int bookmark = readBookmark(options.settingsFile);
    // The bookmark serves as both table row and tree node. One past the last node, for example 50
    // with 30 nodes, falls back to 1, and 0 or less leaves row 2 current.
    if (bookmark > tree.Count())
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
