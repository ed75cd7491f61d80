/*
 * Presents a job session's rows both as a two-column item model and through grid-style calls.
 * rowCell() builds each data cell on request from the session's store, and cellData() maps a cell
 * onto Qt roles; only the two header cells are stored here. The session's loaded, rowChanged and
 * marksChanged signals become a model reset or dataChanged ranges. Edits leave as editRequested(),
 * so a cell shows new text only after the session reports that its row changed.
 */
#include "models/TranslationTable.h"

#include "job/ShownText.h"
#include "session/JobSession.h"

#include <QBrush>
#include <QFont>

#include <algorithm>

namespace quillby {

TranslationTable::TranslationTable(QObject* parent)
    : QAbstractTableModel(parent)
{
    showHeaderTexts();
}

void TranslationTable::showHeaderTexts()
{
    m_header[OriginalColumn].text = tr("Original", "GridOriginalHeader");
    m_header[TranslationColumn].text = tr("Translation", "GridTranslationHeader");
    emit headerDataChanged(Qt::Horizontal, OriginalColumn, TranslationColumn);
}

void TranslationTable::setSession(const JobSession* session)
{
    if (m_session == session)
        return;
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    // The reset wraps the pointer change, so views drop every row of the old session before asking
    // the new one.
    beginResetModel();
    m_session = session;
    endResetModel();
    if (!session)
        return;
    connect(session, &JobSession::loaded, this, &TranslationTable::sessionReset);
    connect(session, &JobSession::rowChanged, this, &TranslationTable::rowChanged);
    // Marks change how an untranslated key is coloured, so every data row is refreshed.
    connect(session, &JobSession::marksChanged, this, &TranslationTable::allRowsChanged);
}

const JobSession* TranslationTable::session() const
{
    return m_session;
}

void TranslationTable::sessionReset()
{
    // The session's rows are already new: the views only need to start over.
    beginResetModel();
    endResetModel();
}

void TranslationTable::rowChanged(int row)
{
    // Session row r is model row r - 1; a row at or past Rows() lies outside the model and is
    // ignored.
    if (row >= 1 && row < Rows())
        emit dataChanged(index(row - 1, 0), index(row - 1, ColumnCount - 1));
}

void TranslationTable::allRowsChanged()
{
    // Model rows 0 to Rows() - 2 are all the data rows; with only the header there is nothing to
    // refresh.
    if (Rows() > 1)
        emit dataChanged(index(0, 0), index(Rows() - 2, ColumnCount - 1));
}

// With no session, only the header counts (1). A session without a job gives 1 + 49 = 50 rows, all
// drawn empty because rowCell() returns blank cells.
int TranslationTable::Rows() const
{
    // Before any job, the grid shows the blank rows it was designed with.
    if (!m_session || !m_session->store().hasJob())
        return m_session ? 1 + BlankRows : 1;
    return 1 + m_session->store().rowCount();
}

TableCell TranslationTable::rowCell(int row, int col) const
{
    if (!m_session->store().hasJob())
        return TableCell();
    const JobRow& source = m_session->store().row(row);
    TableCell cell;
    // A section row shows its text in the original column only, with both cells bold on the
    // section colour.
    if (!source.isKey()) {
        if (col == OriginalColumn)
            cell.text = source.original;
        cell.backColour = RowColours::SectionBackColour;
        cell.bold = true;
    } else if (col == OriginalColumn) {
        cell.text = source.original;
    } else {
        cell.text = source.shownTranslation();
        cell.foreColour = RowColours::foreColourOf(source.state);
        cell.backColour = RowColours::backColourOf(source.state);
        // A key identical on purpose is done: it loses the untranslated colour.
        if (source.state == RowState::Untranslated && m_session->isMarked(row))
            cell.foreColour = RowColours::DefaultColour;
    }
    return cell;
}

TableCell TranslationTable::cellAt(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= ColumnCount)
        return TableCell();
    return row == 0 ? m_header[col] : rowCell(row, col);
}

QString TranslationTable::TextMatrix(int row, int col) const
{
    return cellAt(row, col).text;
}

bool TranslationTable::SetTextMatrix(int row, int col, const QString& text)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= ColumnCount)
        return false;
    if (row == 0) {
        m_header[col].text = text;
        emit headerDataChanged(Qt::Horizontal, col, col);
        return true;
    }
    // The original column refuses text, and so does every cell while no job is loaded. The
    // translation is only offered: the call returns true before the session has written anything.
    if (col != TranslationColumn || !m_session->store().hasJob())
        return false;
    emit editRequested(row, text);
    return true;
}

void TranslationTable::Cell(CellProperty property, int row1, int col1, int row2, int col2, int value)
{
    // Only the header row is stored, so the call acts only when the row range takes in row 0: (0,
    // 0)-(5, 1) sets both header cells, while (3, 0)-(3, 1) sets nothing. Columns are clamped to
    // 0..1.
    if (std::min(row1, row2) > 0 || std::max(row1, row2) < 0)
        return;
    const int colFrom = std::max(std::min(col1, col2), 0);
    const int colTo = std::min(std::max(col1, col2), int(ColumnCount) - 1);
    if (colFrom > colTo)
        return;
    for (int c = colFrom; c <= colTo; ++c) {
        switch (property) {
        case BackColour:
            m_header[c].backColour = value;
            break;
        case ForeColour:
            m_header[c].foreColour = value;
            break;
        case FontBold:
            m_header[c].bold = value != 0;
            break;
        }
    }
    emit headerDataChanged(Qt::Horizontal, colFrom, colTo);
}

int TranslationTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Rows() - 1;
}

int TranslationTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant TranslationTable::cellData(const TableCell& cell, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        // Laying out a very long text takes the view seconds; the whole text stays in the cell.
        return ShownText::shortened(cell.text, ShownText::CellLimit);
    case Qt::EditRole:
        return cell.text;
    case Qt::ForegroundRole:
        // DefaultColour gives no brush, which leaves the view's own palette colour; other values
        // are 0x00BBGGRR and are converted by bgrToColor.
        return cell.foreColour == RowColours::DefaultColour ? QVariant()
                                                            : QVariant(QBrush(RowColours::bgrToColor(cell.foreColour)));
    case Qt::BackgroundRole:
        return cell.backColour == RowColours::DefaultColour ? QVariant()
                                                            : QVariant(QBrush(RowColours::bgrToColor(cell.backColour)));
    case Qt::FontRole: {
        if (!cell.bold)
            return {};
        QFont font;
        font.setBold(true);
        return font;
    }
    default:
        return {};
    }
}

QVariant TranslationTable::data(const QModelIndex& index, int role) const
{
    // Model row r is grid row r + 1. The check against Rows() also keeps a table without a
    // session, whose Rows() is 1, from reaching rowCell().
    if (!index.isValid() || index.row() + 1 >= Rows() || index.column() >= ColumnCount)
        return {};
    const int row = index.row() + 1;
    if (role == Qt::ToolTipRole) {
        if (!m_session->store().hasJob())
            return {};
        // The column chooses between the note on the translation and the note on the original; an
        // empty note gives no tooltip.
        const QString note = m_session->noteOf(row, index.column() == TranslationColumn);
        return note.isEmpty() ? QVariant() : QVariant(note);
    }
    return cellData(rowCell(row, index.column()), role);
}

bool TranslationTable::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Model row 0 maps to grid row 1, so an edit from a view never reaches the header.
    return SetTextMatrix(index.row() + 1, index.column(), value.toString());
}

QVariant TranslationTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    return cellData(m_header[section], role);
}

Qt::ItemFlags TranslationTable::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every cell is marked editable, the original column too; SetTextMatrix() refuses text there.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

} // namespace quillby
