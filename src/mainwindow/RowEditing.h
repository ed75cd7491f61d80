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
struct Job;

// Keeps the panes on the current row and writes committed translations to the translated
// file at once. A write that fails is never shown as saved: the cell keeps its colour, the
// translator is told which file failed and why, and the typed text stays where it was.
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

    // job and moveAfterEnter belong to the window and are read at each use.
    RowEditing(const Controls& controls, const Job& job, const bool& moveAfterEnter, QWidget* window);

    // Interim, until the grid is a view of the store: commits are written through the store,
    // so that the batch commands, which read it, see them.
    void setStore(JobStore* store) { m_store = store; }

    // Makes the node's row current and scrolls it into view; the focus stays where it is.
    void selectRowFromNode(int node);

    // Writes what is still pending: an open cell editor, or text typed in the box that has
    // not been committed yet. Called before the window closes.
    void commitPending();

    const QString& CurrentSection() const { return m_currentSection; }
    const QString& CurrentKey() const { return m_currentKey; }
    const QString& EnteredCellText() const { return m_enteredCellText; }
    int TypedRow() const { return m_typedRow; }
    const QString& TypedText() const { return m_typedText; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isKeyRow(int row) const;
    void showCurrentRow();
    void afterEdit(int row, int col);
    void enterPressed(int& keyCode);
    // Writes text as the translation of a key row and colours it; reports a failed write.
    bool commit(const QString& text, int row);
    void boxFocusOut();

    Controls m_controls;
    const Job& m_job;
    const bool& m_moveAfterEnter;
    QWidget* m_window;           // not owned; parent of messages
    JobStore* m_store = nullptr; // not owned

    QString m_currentSection;
    QString m_currentKey;
    QString m_enteredCellText;
    int m_typedRow = 0;
    QString m_typedText;
};

} // namespace quillby
