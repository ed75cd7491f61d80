/*
 * Keeps the grid, the section tree and the text boxes on the same row, and turns edits in the grid
 * or in the translation box into committed translations. Grid rows and tree node numbers are used
 * as the same numbers. A translation reaches commit from a finished cell edit, from Enter in the
 * box, or from the box losing the focus. commit puts the text in the cell first, then writes it
 * through the store or into the translated file, and colours the cell only after a successful
 * write.
 */
#include "mainwindow/RowEditing.h"

#include "app/MessageBox.h"
#include "app/ProfileAccess.h"
#include "grid/Grid.h"
#include "grid/KeyCodes.h"
#include "job/Job.h"
#include "job/JobStore.h"
#include "job/SectionTree.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeView>

namespace quillby {

RowEditing::RowEditing(const Controls& controls, const Job& job, const bool& moveAfterEnter, QWidget* window)
    : QObject(window)
    , m_controls(controls)
    , m_job(job)
    , m_moveAfterEnter(moveAfterEnter)
    , m_window(window)
{
    Grid* grid = m_controls.grid;
    connect(grid, &Grid::RowColChange, this, &RowEditing::showCurrentRow);
    // afterEdit compares against the text the cell had on entry, so an edit that changes nothing
    // writes nothing.
    connect(grid, &Grid::EnterCell, this, [this] { m_enteredCellText = m_controls.grid->Text(); });
    // Column 0 holds the original, which cannot be edited.
    connect(grid, &Grid::BeforeEdit, this, [](int, int col, bool& cancel) { cancel = col == 0; });
    connect(grid, &Grid::AfterEdit, this, &RowEditing::afterEdit);
    connect(grid, &Grid::KeyDown, this, [this](int& keyCode, int) { enterPressed(keyCode); });
    connect(grid, &Grid::KeyDownEdit, this, [this](int, int, int& keyCode, int) { enterPressed(keyCode); });
    connect(m_controls.tree, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { selectRowFromNode(m_controls.nodes->nodeOfIndex(index)); });
    m_controls.translation->installEventFilter(this);
}

bool RowEditing::isKeyRow(int row) const
{
    // Sections are tree roots and the header row is no node, so only key rows pass.
    return m_controls.nodes->isNode(row) && !m_controls.nodes->isRoot(row);
}

void RowEditing::selectRowFromNode(int node)
{
    if (!m_controls.grid->SetRow(node))
        return;
    m_controls.grid->ShowCell(node, 1);
}

void RowEditing::showCurrentRow()
{
    const int row = m_controls.grid->Row();
    SectionTree* nodes = m_controls.nodes;
    const QModelIndex node = nodes->indexOfNode(row);
    if (node.isValid()) {
        // Selecting in code raises no click, so this cannot come back here.
        m_controls.tree->setCurrentIndex(node);
        m_controls.tree->scrollTo(node);
    }
    m_controls.path->setText(nodes->FullPath(row));
    m_controls.original->setPlainText(m_controls.grid->TextMatrix(row, 0));
    m_controls.translation->setPlainText(m_controls.grid->TextMatrix(row, 1));

    // Section and header rows have no key, so nothing is looked up in the reference file.
    if (!isKeyRow(row)) {
        m_currentSection.clear();
        m_currentKey.clear();
        m_controls.reference->clear();
        return;
    }
    m_currentSection = nodes->Text(nodes->Parent(row));
    m_currentKey = nodes->Text(row);
    // A key missing from the reference file shows as empty text.
    m_controls.reference->setText(ReadProfileValue(m_job.ReferenceFile, m_currentSection, m_currentKey, QString()));
}

void RowEditing::afterEdit(int row, int col)
{
    Grid* grid = m_controls.grid;
    const QString text = grid->TextMatrix(row, col);
    if (text == m_enteredCellText)
        return;
    if (!isKeyRow(row))
        grid->SetTextMatrix(row, col, QString());
    else
        commit(text, row);
    // Mirrors the cell into the box; after a failed write the cell still holds the typed text.
    m_controls.translation->setPlainText(grid->TextMatrix(row, col));
}

void RowEditing::enterPressed(int& keyCode)
{
    if (keyCode != KeyCodes::Enter || !m_moveAfterEnter)
        return;
    // Queued, so that the grid finishes with the Enter (and stores an edit) before it moves.
    QCoreApplication::postEvent(m_controls.grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
    QCoreApplication::postEvent(m_controls.grid, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier));
}

bool RowEditing::commit(const QString& text, int row)
{
    if (!isKeyRow(row))
        return false;
    Grid* grid = m_controls.grid;
    // The text goes into the cell before the write, so it stays in the table when the write fails.
    grid->SetTextMatrix(row, 1, text);
    const QString section = m_controls.nodes->Text(m_controls.nodes->Parent(row));
    const QString key = m_controls.nodes->Text(row);
    // With a store, the write goes through it by row; without one, the key is written into the
    // translated file under its section.
    const Result written =
        m_store ? m_store->setTranslation(row, text) : WriteProfileValue(m_job.TranslationFile, section, key, text);
    if (!written) {
        // The row is named as section\key, for example Menu\Save, followed by the error text.
        MessageBox::show(m_window,
                         tr("The translation of %1\\%2 was not saved.\n\n%3\n\nThe text is still in the table, so you "
                            "can correct it or copy it.")
                             .arg(section, key, written.error()),
                         QString(), QMessageBox::Ok, QMessageBox::Critical);
        return false;
    }
    // Only a successful write turns the cell teal.
    grid->Cell(TranslationTable::ForeColour, row, 1, row, 1, RowColours::EditedColour);
    return true;
}

void RowEditing::boxFocusOut()
{
    if (m_typedText.isEmpty())
        return;
    const QString typed = m_typedText;
    // The text is cleared before committing, so a second call during the commit finds nothing
    // pending, for example when the failure message takes the focus.
    m_typedText.clear();
    // The text is compared with the row that was current when the box got the focus, not with the
    // grid's current row.
    if (typed != m_controls.grid->TextMatrix(m_typedRow, 1))
        commit(typed, m_typedRow);
}

void RowEditing::commitPending()
{
    m_controls.grid->finishEditing();
    // The box is committed when it has the focus or still holds typed text.
    if (m_controls.translation->hasFocus() || !m_typedText.isEmpty())
        boxFocusOut();
}

bool RowEditing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_controls.translation)
        return QObject::eventFilter(watched, event);
    QPlainTextEdit* box = m_controls.translation;
    Grid* grid = m_controls.grid;
    switch (event->type()) {
    case QEvent::FocusIn:
        box->selectAll();
        // boxFocusOut writes the box text to this row.
        m_typedRow = grid->Row();
        break;
    case QEvent::KeyRelease:
        // The text is taken after each key, and boxFocusOut commits it.
        m_typedText = box->toPlainText();
        break;
    case QEvent::FocusOut:
        boxFocusOut();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            // Escape puts back the stored translation. Its key release then takes that text, so
            // the focus-out that follows finds nothing changed.
            box->setPlainText(grid->TextMatrix(grid->Row(), 1));
            box->moveCursor(QTextCursor::End);
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const int row = grid->Row();
            const QString text = box->toPlainText();
            if (text != grid->TextMatrix(row, 1)) {
                if (isKeyRow(row))
                    commit(text, row);
                else
                    box->clear();
            }
            // The key is consumed, so no line break is inserted. commit already put the text in
            // the cell, so the focus-out that follows finds nothing new to write.
            grid->SetFocus();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quillby
