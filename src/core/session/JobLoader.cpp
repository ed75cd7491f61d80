/*
 * Prepares and loads a job into the session for a window. It first removes temporary files that
 * interrupted writes left beside the translated file, its marks file and the settings file. It
 * then has the session read the job while the window is given the reading percentage. Only after a
 * successful read does it hold the window still, restore the bookmarked row and give back the
 * window's caption, panes and focus. readBookmark gives load the bookmarked row number.
 */
#include "session/JobLoader.h"

#include "ini/AtomicFile.h"
#include "ini/ProfileAccess.h"
#include "job/RecentJobs.h"
#include "review/IdenticalMarks.h"
#include "session/JobSession.h"
#include "session/LoadWindow.h"

namespace quillby::JobLoader {

int readBookmark(const QString& settingsFile)
{
    bool ok = false;
    // Text such as " 12 " is trimmed and read as 12; an empty or non-numeric value fails toInt and
    // comes back as 0.
    const int bookmark =
        ReadProfileValue(settingsFile, QStringLiteral("frmTranslator"), QStringLiteral("Bookmark"), QStringLiteral("0"))
            .trimmed()
            .toInt(&ok);
    return ok ? bookmark : 0;
}

bool load(const Job& job, const Options& options, JobSession& session, LoadWindow& window)
{
    // Writes killed in the middle (a crash, a power cut) may have left their temporary files.
    if (Job::isChosen(job.TranslationFile)) {
        // Only when a translated file is chosen, since the marks file's path is derived from it.
        AtomicFile::removeStaleTemporaries(job.TranslationFile);
        AtomicFile::removeStaleTemporaries(IdenticalMarks::pathFor(job.TranslationFile));
    }
    if (!options.settingsFile.isEmpty())
        AtomicFile::removeStaleTemporaries(options.settingsFile);
    // The language chosen for the translated file is kept with the recent jobs.
    const QString language = options.settingsFile.isEmpty()
                                 ? QString()
                                 : RecentJobs::read(options.settingsFile).language(job.TranslationFile);
    // On a false return the window's pointer, drawing and panes have not been touched yet.
    if (!session.read(job, options.problems, language, [&window](int percent) { window.whileReading(percent); }))
        return false;
    const JobStore& store = session.store();
    const int rows = store.rowCount();

    window.setBusyPointer(true);
    window.freezeDrawing();
    window.setPanesVisible(false);
    const QString caption = window.caption();
    // Each section row's name is put into the caption in turn; the caption saved above is put back
    // at the end.
    for (const JobRow& row : store.rows()) {
        if (!row.isKey())
            window.setCaption(row.section);
    }

    window.setCurrentRow(2);

    int bookmark = readBookmark(options.settingsFile);
    // A bookmark past the last row, say 500 in a 300-row job, falls back to row 1; 0 or less
    // restores nothing.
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
