#pragma once

#include "review/FileChangeDetector.h"
#include "review/RowFilter.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QTreeView;

namespace quillby {

class CommandHost;
class FileChangedBar;
class Grid;
class JobSession;
class ProgressPanel;
class RowEditing;
class RowNavigator;
class SectionTree;
class UndoController;

// Wires what the main window offers beyond its first commands to the session and its rules,
// as items after the first ones of the Edit menu: going to the next untranslated row,
// warning or spelling mistake, copying the original or the reference into the translation box, undo and redo of
// committed writes, marking a key as identical on purpose, and showing only some rows. It
// also shows the progress panel, the tree's progress figures, the grid's warning signs and
// the bar that tells of files changed by another program.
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
    ReviewTools(const Controls& controls, JobSession& session, RowEditing& editing, CommandHost& host,
                std::function<void()> reload);
    ~ReviewTools() override;

    FileChangedBar* changedBar();

    void setFilter(RowFilter::Mode mode);
    void goToUntranslated(bool forward);
    void goToWarning();
    void goToChangedOriginal();
    void goToSpellingMistake();
    void copyIntoBox(bool reference);
    // Puts text into the translation box as if typed, to be committed as typing is; a beep
    // where the box takes nothing.
    void putIntoBox(const QString& text);
    ProgressPanel* progressPanel() const { return m_panel; }
    void undo(bool forward);
    void toggleMark();

private:
    void buildMenu(QMenu* edit);
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QList<QKeySequence>& keys = {});
    void afterLoad();
    void countKeysNotInOriginal();
    void rowChanged(int row);
    void spellingChanged(int row);
    void currentRowChanged();
    void updateActions();
    void applyFilter();
    void filterChanged(RowFilter::Mode mode);
    void refreshVisibility(int row);
    void refreshPendingRows();
    bool rowShows(int row) const;
    void showRow(int row);
    void fileChanged(FileChangeDetector::File file);

    Controls m_controls;
    JobSession& m_session;
    RowEditing& m_editing;
    CommandHost& m_host;
    std::function<void()> m_reload;
    std::unique_ptr<RowNavigator> m_navigator;
    std::unique_ptr<UndoController> m_undoing;

    FileChangedBar* m_bar = nullptr;
    ProgressPanel* m_panel = nullptr;

    int m_lastRow = 0;
    QSet<int> m_pendingRows; // changed while a filter is on, to be shown or hidden

    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QAction* m_identical = nullptr;
    QActionGroup* m_show = nullptr;
};

} // namespace quillby
