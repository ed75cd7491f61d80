#pragma once

#include <QObject>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPoint;
class QTreeView;
class QWidget;

namespace quillby {

class Grid;
class JobStore;
class RowEditing;
class SpellingTools;

// The right-click menus of the grid, the tree and the translation box.
//
// In the grid and the tree they act on the current row and write at once, as an edit of its
// cell does: "Copy" (the cell's text), "Paste into translation", "Copy original to translation".
// In the box the box's own editing menu comes first, and "Copy original to translation"
// changes the box as typing would, so that it is committed the way the box always commits.
// The spelling items for the word under the pointer come last.
// Shift+F10 and the Menu key open the same menus at the current cell, node or cursor.
// The items are the window's children, named, so that interface languages reach them.
class ContextMenus : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        Grid* grid;
        QTreeView* tree;
        QPlainTextEdit* box;
    };

    ContextMenus(const Controls& controls, JobStore& store, RowEditing& editing, SpellingTools& spelling,
                 QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // `at` is in the coordinates of the control's viewport.
    void showGridMenu(QWidget* viewport, const QPoint& at);
    void showBoxMenu(const QPoint& at);
    // Opens the control's menu where its current item is, as the keyboard asks.
    void showAtCurrent(QObject* control);
    void copyOriginal();

    Grid* m_grid;          // not owned
    QTreeView* m_tree;     // not owned
    QPlainTextEdit* m_box; // not owned
    JobStore& m_store;
    RowEditing& m_editing;
    SpellingTools& m_spelling;
    QMenu* m_gridMenu;
    QAction* m_copy;
    QAction* m_paste;
    QAction* m_copyOriginal;
    bool m_forBox = false; // which control the shared item acts on
};

} // namespace quillby
