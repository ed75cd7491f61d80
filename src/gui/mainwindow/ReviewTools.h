#pragma once

#include "ini/Result.h"
#include "job/JobStore.h"
#include "review/FileChangeDetector.h"
#include "review/IdenticalMarks.h"
#include "review/RowFilter.h"
#include "review/RowStepper.h"

#include <QObject>
#include <QSet>

#include <functional>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QTreeView;

namespace quillby {

class EditHistory;
class FileChangedBar;
class Grid;
class JobProgress;
class ProgressPanel;
class RowWarnings;
class SectionTree;

// What the main window offers beyond its first commands, as items after the first ones
// of the Edit menu: going to the next untranslated row or warning, copying the original or
// the reference into the translation box, undo and redo of committed writes, marking a key
// as identical on purpose, and showing only some rows. It also keeps the progress panel, the
// tree's progress figures and the grid's warning signs, and watches the job's files for
// changes made by another program.
class ReviewTools : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        QMainWindow* window;
        Grid* grid;
        QTreeView* tree;
        SectionTree* nodes;
        QPlainTextEdit* translation;
        QMenu* editMenu;
    };

    // reload loads the job again, as Reset Colors does.
    ReviewTools(const Controls& controls, JobStore& store, std::function<void()> reload);
    ~ReviewTools() override;

    const JobProgress* progress() const { return m_progress; }
    const RowWarnings* warnings() const { return m_warnings; }
    const EditHistory* history() const { return m_history; }
    const IdenticalMarks& marks() const { return m_marks; }
    FileChangeDetector* detector() const { return m_detector; }
    FileChangedBar* changedBar();

    RowFilter::Mode filter() const { return m_filter; }
    void setFilter(RowFilter::Mode mode);

    // Runs a write of the translated file that does not go through the store's edits; a
    // change by another program is told before, and the file after it counts as our own.
    void ownWrite(const std::function<void()>& write);

    void goToUntranslated(bool forward);
    void goToWarning();
    void copyIntoBox(bool reference);
    void undo(bool forward);
    void toggleMark();

private:
    void buildMenu(QMenu* edit);
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QList<QKeySequence>& keys = {});
    void beforeReset();
    void afterReset();
    void rowChanged(int row);
    void currentRowChanged();
    void updateActions();
    void applyFilter();
    void refreshVisibility(int row);
    void refreshPendingRows();
    bool rowShows(int row) const;
    void goTo(const RowStepper::Found& found);
    void showRow(int row);
    Result checkBeforeWrite(const QList<JobStore::Edit>& edits);
    void fileChanged(FileChangeDetector::File file);
    bool typingInBox() const;

    Controls m_controls;
    JobStore& m_store;
    std::function<void()> m_reload;

    IdenticalMarks m_marks;
    JobProgress* m_progress = nullptr;
    RowWarnings* m_warnings = nullptr;
    EditHistory* m_history = nullptr;
    FileChangeDetector* m_detector = nullptr;
    FileChangedBar* m_bar = nullptr;
    ProgressPanel* m_panel = nullptr;

    RowFilter::Mode m_filter = RowFilter::All;
    int m_lastRow = 0;
    QSet<int> m_pendingRows; // changed while a filter is on, to be shown or hidden

    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QAction* m_identical = nullptr;
    QActionGroup* m_show = nullptr;
};

} // namespace quillby
