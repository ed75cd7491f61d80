#pragma once

#include "ini/Result.h"

#include <QObject>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QTreeView;

namespace quillby {

class Grid;
class JobStore;
class SectionTree;

// Keeps the panes on the current row and writes committed translations through the store.
//
// The box's pending text is whatever the user changed in its document (typed, pasted, dropped,
// composed), whichever way it got there; it belongs to the row the box shows, and it is
// committed when the box is really left (not for a menu, a popup or another window), on
// Enter, before the box shows another row, before a reload and at close. A commit writes
// when the text differs from what the file holds for the row's key. A write that fails is
// never shown as saved: the row keeps the typed text as "not saved", the translator is told
// which file failed and why, and a move queued by Enter does not happen.
class RowEditing : public QObject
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
        QLabel* reference;
    };

    // moveAfterEnter belongs to the window and is read at each use.
    RowEditing(const Controls& controls, JobStore& store, const bool& moveAfterEnter, QWidget* window);

    // Makes the node's row current and scrolls it into view; the focus stays where it is.
    void selectRowFromNode(int node);
    // Selects the tree's node and scrolls it into view, without moving the row.
    void showNode(int node);

    // Writes text as a key row's translation at once, as a committed edit does; false when the
    // write failed, which the user has been told.
    bool writeTranslation(int row, const QString& text) { return commit(row, text); }

    // Writes what is still pending: an open cell editor, or a change in the box that has not
    // been committed yet. Called before a reload and before the window closes.
    void commitPending();

    const QString& CurrentSection() const { return m_currentSection; }
    const QString& CurrentKey() const { return m_currentKey; }
    const QString& EnteredCellText() const { return m_enteredCellText; }
    // The row whose translation the box shows, and so the row its pending text is for.
    int TypedRow() const { return m_boxRow; }
    // The box's text while the user has changed it and it is not committed yet; else "".
    QString TypedText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCurrentRow();
    void showInBox(int row);
    void treeNodeChanged(const QModelIndex& node);
    void afterEdit(int row, int col);
    void enterPressed(int keyCode);
    void moveDownIfStillWanted();
    void storeRowChanged(int row);
    // The box's text exactly as the user sees it: no-break spaces and line separators kept.
    QString boxText() const;
    bool boxChanged() const;
    // Commits the box's change, if any, for the row it shows; an emptied box is not written.
    bool commitBox();
    // Writes text as the row's translation when it differs from what the file holds.
    bool commit(int row, const QString& text);

    Controls m_controls;
    JobStore& m_store;
    const bool& m_moveAfterEnter;
    QWidget* m_window; // not owned; parent of messages

    QString m_currentSection;
    QString m_currentKey;
    QString m_enteredCellText;
    int m_boxRow = 0;
    bool m_moveQueued = false;
    bool m_showingNode = false; // the tree's node is being set to follow the row
};

} // namespace quillby
