#include "grid/Grid.h"

#include <QMetaProperty>

#include "app/Twips.h"
#include "grid/GridItemDelegate.h"
#include "grid/KeyCodes.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace quillby {

namespace {
constexpr int InitialOriginalWidth = 2010;
constexpr int InitialTranslationWidth = 960;
constexpr int ContextRows = 2;
} // namespace

Grid::Grid(QWidget* parent)
    : QTableView(parent)
    , m_table(new TranslationTable(this))
{
    setObjectName(QStringLiteral("Grid"));
    QFont gridFont(QStringLiteral("Arial"));
    gridFont.setPointSizeF(9.75);
    setFont(gridFont);

    // The row header is set up before the model comes, so that its rows are measured once.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setModel(m_table);
    setItemDelegate(new GridItemDelegate(this));

    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // The row colours are chosen for black text on white, so the grid keeps that ground under
    // a dark desktop theme: red or teal text on a dark base could not be read. The selection is
    // light, so the cell colours stay readable on it too.
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, Qt::white);
        colours.setColor(group, QPalette::AlternateBase, Qt::white);
        colours.setColor(group, QPalette::Text, group == QPalette::Disabled ? Qt::darkGray : Qt::black);
        colours.setColor(group, QPalette::Highlight, QColor(0xCC, 0xE4, 0xF7));
        colours.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    setPalette(colours);
    setWordWrap(false);
    setTabKeyNavigation(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    // The header shows no selection, yet with the table's selection model it would repaint
    // its section, style sheet and all, on every row change.
    horizontalHeader()->setSelectionModel(new QItemSelectionModel(m_table, horizontalHeader()));
    SetColWidth(TranslationTable::OriginalColumn, InitialOriginalWidth);
    SetColWidth(TranslationTable::TranslationColumn, InitialTranslationWidth);

    connect(m_table, &TranslationTable::editRequested, this, [this](int row, const QString& text) {
        // An editor's text is handed on once the editor has closed.
        if (m_editor && row == m_editRow)
            m_editedText = text;
        else
            emit cellEdited(row, TranslationTable::TranslationColumn, text);
    });
    connect(m_table, &QAbstractItemModel::headerDataChanged, this, &Grid::applyHeaderLook);
    connect(m_table, &QAbstractItemModel::modelReset, this, &Grid::applyHeaderLook);
}

QString Grid::Text() const
{
    return m_table->TextMatrix(Row(), m_col);
}

void Grid::SetText(const QString& text)
{
    if (Row() >= 1)
        m_table->SetTextMatrix(Row(), m_col, text);
}

int Grid::Row() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

bool Grid::SetRow(int row)
{
    if (row < 1 || row >= Rows())
        return false;
    if (row != Row())
        setCurrentIndex(m_table->index(row - 1, m_col));
    return true;
}

int Grid::ColWidth(int col) const
{
    return static_cast<int>(std::lround(Twips::fromPixelsX(columnWidth(col))));
}

void Grid::SetColWidth(int col, int twips)
{
    if (col >= 0 && col < TranslationTable::ColumnCount && twips >= 0)
        setColumnWidth(col, Twips::toPixelsX(twips));
}

void Grid::ShowCell(int row, int col)
{
    if (row >= 1 && row < Rows())
        scrollTo(m_table->index(row - 1, col));
}

void Grid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (hint == EnsureVisible && index.isValid()) {
        const int last = m_table->rowCount() - 1;
        QTableView::scrollTo(m_table->index(std::min(index.row() + ContextRows, last), index.column()), hint);
        QTableView::scrollTo(m_table->index(std::max(index.row() - ContextRows, 0), index.column()), hint);
    }
    // Last, so that the cell itself is in view even where the context does not fit.
    QTableView::scrollTo(index, hint);
}

int Grid::Width() const
{
    return static_cast<int>(std::lround(Twips::fromPixelsX(width())));
}

void Grid::keyPressEvent(QKeyEvent* event)
{
    int keyCode = KeyCodes::fromQtKey(event->key());
    emit KeyDown(keyCode, KeyCodes::shiftState(event->modifiers()));
    // Nor does an unused Alt+letter open the cell with that letter typed.
    if (keyCode == 0 || KeyCodes::isUnusedCommand(*event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void Grid::focusInEvent(QFocusEvent* event)
{
    // Without a current cell the view would start at the Original column, which is never edited.
    if (!currentIndex().isValid() && Rows() > 1)
        setCurrentIndex(m_table->index(0, m_col));
    QTableView::focusInEvent(event);
}

bool Grid::editorKeyPressed(QKeyEvent* event)
{
    int keyCode = KeyCodes::fromQtKey(event->key());
    emit KeyDownEdit(m_editRow, m_editCol, keyCode, KeyCodes::shiftState(event->modifiers()));
    return keyCode != 0 && !KeyCodes::isUnusedCommand(*event);
}

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The base commits and closes an editor still open on the previous cell, which raises
    // AfterEdit for that cell before the new one becomes current.
    QTableView::currentChanged(current, previous);
    if (!current.isValid())
        return;
    m_col = current.column();
    if (current.row() == previous.row() && current.column() == previous.column() && previous.isValid())
        return;
    emit RowColChange();
    emit EnterCell();
}

bool Grid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool opens = index.isValid() && state() != EditingState &&
                       (trigger == AllEditTriggers || (editTriggers() & trigger)) && !indexWidget(index);
    if (opens) {
        bool cancel = false;
        emit BeforeEdit(index.row() + 1, index.column(), cancel);
        if (cancel)
            return false;
    }
    const bool opened = QTableView::edit(index, trigger, event);
    if (opens && opened) {
        m_editRow = index.row() + 1;
        m_editCol = index.column();
        m_editor = indexWidget(index);
        m_committed = false;
    }
    return opened;
}

std::optional<std::pair<int, QString>> Grid::openEdit() const
{
    QWidget* editor = m_editor;
    if (!editor)
        return std::nullopt;
    // The property a delegate stores from is the editor's user property.
    const QMetaProperty text = editor->metaObject()->userProperty();
    if (!text.isValid())
        return std::nullopt;
    return std::pair{m_editRow, text.read(editor).toString()};
}

void Grid::finishEditing()
{
    if (QWidget* editor = m_editor) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void Grid::commitData(QWidget* editor)
{
    QTableView::commitData(editor);
    if (editor && editor == m_editor)
        m_committed = true;
}

void Grid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool ours = editor && editor == m_editor;
    const bool committed = ours && m_committed;
    const int row = m_editRow;
    const int col = m_editCol;
    if (ours) {
        m_editor = nullptr;
        m_committed = false;
    }
    const std::optional<QString> text = ours ? std::exchange(m_editedText, std::nullopt) : std::nullopt;
    QTableView::closeEditor(editor, hint);
    if (committed) {
        emit AfterEdit(row, col);
        if (text)
            emit cellEdited(row, col, *text);
    }
}

void Grid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    if (m_headerLookStale)
        applyHeaderLook();
}

void Grid::applyHeaderLook()
{
    // The window sets the header's colours one at a time before it is first shown; each style
    // sheet costs a parse, so a hidden grid takes only the last.
    if (!isVisible()) {
        m_headerLookStale = true;
        return;
    }
    m_headerLookStale = false;
    // Header colours live in row 0 of the table; a style sheet is the one way every style honours.
    const TableCell& cell = m_table->cellAt(0, 0);
    QString sheet = QStringLiteral("QHeaderView::section {");
    if (cell.backColour != RowColours::DefaultColour)
        sheet += QStringLiteral(" background-color: %1;").arg(RowColours::bgrToColor(cell.backColour).name());
    if (cell.foreColour != RowColours::DefaultColour)
        sheet += QStringLiteral(" color: %1;").arg(RowColours::bgrToColor(cell.foreColour).name());
    if (cell.bold)
        sheet += QStringLiteral(" font-weight: bold;");
    sheet += QStringLiteral(" }");
    // Every load resets the model; parsing the same sheet again would change nothing.
    if (horizontalHeader()->styleSheet() != sheet)
        horizontalHeader()->setStyleSheet(sheet);
}

} // namespace quillby
