#pragma once

#include <QObject>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPoint;
class QWidget;

namespace quillby {

class Grid;
class JobStore;
class RowEditing;
class SpellingTools;

// The right-click menus of the grid and the translation box.
//
// In the grid they act on the current row and write at once, as an edit of its cell does:
// "Copy" (the cell's text), "Paste into translation", "Copy original to translation".
// In the box the box's own editing menu comes first, and "Copy original to translation"
// changes the box as typing would, so that it is committed the way the box always commits.
// The spelling items for the word under the pointer come last.
// The items are the window's children, named, so that interface languages reach them.
class ContextMenus : public QObject
{
    Q_OBJECT

public:
    ContextMenus(Grid* grid, QPlainTextEdit* box, JobStore& store, RowEditing& editing, SpellingTools& spelling,
                 QWidget* window);

private:
    void showGridMenu(const QPoint& at);
    void showBoxMenu(const QPoint& at);
    void copyOriginal();

    Grid* m_grid;          // not owned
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
