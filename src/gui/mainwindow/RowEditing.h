#pragma once

#include "session/EditorPort.h"

#include <QObject>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QTreeView;

namespace quillby {

class CommandHost;
class EditSession;
class Grid;
class JobSession;
class SectionTree;

// Wires the grid, the tree and the boxes to the editing rules (EditSession): it keeps the
// panes on the current row, and it is the rules' port to the widgets. The box's change is
// whatever the user changed in its document (typed, pasted, dropped, composed), whichever
// way it got there; it is committed when the box is really left (not for a menu, a popup or
// another window), on Enter, before the box shows another row, before a reload and at close.
class RowEditing : public QObject, public EditorPort
{
    Q_OBJECT

public:
    struct Controls
    {
        Grid* grid;
        QTreeView* tree;
        SectionTree* nodes;
        QLabel* path;
        QPlainTextEdit* original;
        QPlainTextEdit* translation;
        QLabel* reference;            // the status bar's panel: one line
        QPlainTextEdit* referenceBox; // the reference pane: the whole text
    };

    RowEditing(const Controls& controls, JobSession& session, CommandHost& host, QWidget* window);
    ~RowEditing() override;

    EditSession& rules() { return *m_rules; }

    // Makes the node's row current and scrolls it into view; the focus stays where it is.
    void selectRowFromNode(int node);
    // Selects the tree's node and scrolls it into view, without moving the row.
    void showNode(int node);

    // Writes what is still pending: an open cell editor, or a change in the box that has not
    // been committed yet. Called before a reload, a command and the window's close.
    void commitPending();

    // EditorPort
    int currentRow() const override;
    bool setCurrentRow(int row) override;
    void focusGrid() override;
    bool editingCell() const override;
    QString boxText() const override;
    bool boxChanged() const override;
    void showInBox(const QString& text, bool editable, Cursor cursor) override;
    void selectAllInBox() override;
    bool typingInBox() const override;
    void undoInBox(bool redo) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCurrentRow();
    void treeNodeChanged(const QModelIndex& node);
    void enterPressed(int keyCode);
    void moveDownIfStillWanted();

    Controls m_controls;
    JobSession& m_session;
    EditSession* m_rules;
    bool m_moveQueued = false;
    bool m_showingNode = false; // the tree's node is being set to follow the row
};

} // namespace quillby
