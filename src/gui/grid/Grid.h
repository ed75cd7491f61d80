#pragma once

#include "models/TranslationTable.h"

#include <QPointer>

#include <QTableView>
#include <optional>
#include <utility>

namespace quillby {

class GridItemDelegate;

// The translation grid: a table view over a TranslationTable that offers the operations the
// program works with (rows and columns count from 0, row 0 being the fixed header, sizes in
// twips, colours 0x00BBGGRR) and raises its events:
//  - KeyDown for each key pressed while no cell editor is open, KeyDownEdit for each key
//    pressed in the editor; a handler may set the key code to 0 to swallow the key;
//  - RowColChange, then EnterCell, whenever the current cell changes, by the user or by SetRow;
//  - BeforeEdit before an editor opens (cancel refuses it), AfterEdit once the editor has
//    closed and its text is in the cell.
// Putting texts, colours or the row count raises none of them.
class Grid : public QTableView
{
    Q_OBJECT

public:
    explicit Grid(QWidget* parent = nullptr);

    TranslationTable* table() const { return m_table; }

    QString Text() const;
    void SetText(const QString& text);
    int Rows() const { return m_table->Rows(); }
    // The current row, or 0 when no cell is current.
    int Row() const;
    // Makes row current in the current column; false when there is no such data row.
    bool SetRow(int row);
    int Col() const { return m_col; }
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    QString TextMatrix(int row, int col) const { return m_table->TextMatrix(row, col); }
    bool SetTextMatrix(int row, int col, const QString& text) { return m_table->SetTextMatrix(row, col, text); }
    void Cell(TranslationTable::CellProperty property, int row1, int col1, int row2, int col2, int value)
    {
        m_table->Cell(property, row1, col1, row2, col2, value);
    }
    void ShowCell(int row, int col);
    // Brings a cell into view with a row or two of context above and below it, so that moving
    // down shows what comes next rather than pinning the row to the bottom edge.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // The control's width in twips.
    int Width() const;
    void SetFocus() { setFocus(Qt::OtherFocusReason); }

    // Stores and closes an open cell editor, as Enter would.
    void finishEditing();
    bool isEditing() const { return !m_editor.isNull(); }
    // The row of an open cell editor and its text as typed so far, without storing it;
    // nullopt when no editor is open.
    std::optional<std::pair<int, QString>> openEdit() const;

signals:
    void KeyDown(int& keyCode, int shift);
    void KeyDownEdit(int row, int col, int& keyCode, int shift);
    void RowColChange();
    void EnterCell();
    void BeforeEdit(int row, int col, bool& cancel);
    void AfterEdit(int row, int col);
    // The text entered for a data cell: after AfterEdit for an editor, at once for a put.
    // The grid keeps none of it; the cell shows what the session then holds.
    void cellEdited(int row, int col, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Typing never jumps to a row whose text starts with the letters typed.
    void keyboardSearch(const QString&) override {}
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class GridItemDelegate;

    // Called by the delegate for each key pressed in the open editor; false swallows it.
    bool editorKeyPressed(QKeyEvent* event);
    void applyHeaderLook();

    TranslationTable* m_table; // owned, as a child
    int m_col = 1;             // the current column, kept while no cell is current
    int m_editRow = 0;
    int m_editCol = 0;
    QPointer<QWidget> m_editor; // the open editor, if any
    bool m_committed = false;
    std::optional<QString> m_editedText; // what the open editor stored, until it has closed
    bool m_headerLookStale = false;      // the header's colours changed while the grid was hidden
};

} // namespace quillby
