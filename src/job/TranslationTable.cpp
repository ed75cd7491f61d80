/*
 * Holds the grid's cells as a Qt table model whose internal row 0 is the header: internal row r is
 * model row r-1, and headerData reads row 0. Rows inserted in the middle gather in m_pending,
 * starting at m_pendingAt. They join m_rows only in flushPending, so a run of inserts at
 * consecutive positions does not shift the list each time. rowRef maps an internal row number
 * across both lists, and changes are reported through the model's signals.
 */
#include "job/TranslationTable.h"

#include <QBrush>
#include <QFont>

#include <algorithm>

namespace quillby {

TranslationTable::TranslationTable(QObject* parent)
    : QAbstractTableModel(parent)
{
    TableRow header;
    header.cells[OriginalColumn].text = QStringLiteral("Original");
    header.cells[TranslationColumn].text = QStringLiteral("Translation");
    // The header row always exists, and SetRows never goes below one row.
    m_rows.append(header);
}

int TranslationTable::Rows() const
{
    return static_cast<int>(m_rows.size() + m_pending.size());
}

void TranslationTable::SetRows(int count)
{
    count = std::max(count, 1);
    const int current = Rows();
    if (count == current)
        return;
    // The pending rows are merged first, so that resize works on the rows in their true order.
    flushPending();
    if (count < current) {
        if (notifying())
            beginRemoveRows(QModelIndex(), count - 1, current - 2);
        m_rows.resize(count);
        if (notifying())
            endRemoveRows();
    } else {
        if (notifying())
            beginInsertRows(QModelIndex(), current - 1, count - 2);
        m_rows.resize(count);
        if (notifying())
            endInsertRows();
    }
}

TranslationTable::TableRow& TranslationTable::rowRef(int row)
{
    // Reuses the const lookup, so both overloads follow the same mapping.
    return const_cast<TableRow&>(std::as_const(*this).rowRef(row));
}

const TranslationTable::TableRow& TranslationTable::rowRef(int row) const
{
    const int pending = static_cast<int>(m_pending.size());
    // With 5 rows in m_rows, m_pendingAt 3 and two pending rows, rows 0-2 come from m_rows[0..2],
    // rows 3-4 from m_pending, and rows 5-6 from m_rows[3..4].
    if (pending == 0 || row < m_pendingAt)
        return m_rows[row];
    if (row < m_pendingAt + pending)
        return m_pending[row - m_pendingAt];
    return m_rows[row - pending];
}

const TableCell& TranslationTable::cellAt(int row, int col) const
{
    // An out-of-range cell reads as this empty cell, so TextMatrix returns an empty text.
    static const TableCell none;
    if (row < 0 || row >= Rows() || col < 0 || col >= ColumnCount)
        return none;
    return rowRef(row).cells[col];
}

QString TranslationTable::TextMatrix(int row, int col) const
{
    return cellAt(row, col).text;
}

bool TranslationTable::SetTextMatrix(int row, int col, const QString& text)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= ColumnCount)
        return false;
    rowRef(row).cells[col].text = text;
    cellsChanged(row, row, col, col);
    return true;
}

bool TranslationTable::AddItem(const QString& item, int index)
{
    const qsizetype tab = item.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return AddItem(item, QString(), index);
    const qsizetype secondTab = item.indexOf(QLatin1Char('\t'), tab + 1);
    // "a\tb\tc" gives original "a" and translation "b"; text after a second TAB is dropped.
    return AddItem(item.left(tab), item.mid(tab + 1, secondTab < 0 ? -1 : secondTab - tab - 1), index);
}

bool TranslationTable::AddItem(const QString& original, const QString& translation, int index)
{
    // Index 0 would go above the header; an index of Rows() appends at the end.
    if (index < 1 || index > Rows())
        return false;
    TableRow row;
    row.cells[OriginalColumn].text = original;
    row.cells[TranslationColumn].text = translation;

    if (notifying())
        beginInsertRows(QModelIndex(), index - 1, index - 1);
    // An insert right after the pending run extends it. A reload inserts from row 1 upward above
    // the old rows, so the whole load stays one run and needs one merge.
    if (!m_pending.isEmpty() && index == m_pendingAt + m_pending.size()) {
        m_pending.append(std::move(row));
    } else {
        flushPending();
        // An insert at the end of m_rows needs no pending run, only an append.
        if (index == m_rows.size()) {
            m_rows.append(std::move(row));
        } else {
            m_pendingAt = index;
            m_pending.append(std::move(row));
        }
    }
    if (notifying())
        endInsertRows();
    return true;
}

void TranslationTable::flushPending()
{
    if (m_pending.isEmpty())
        return;
    QList<TableRow> merged;
    merged.reserve(m_rows.size() + m_pending.size());
    merged.append(m_rows.constBegin(), m_rows.constBegin() + m_pendingAt);
    merged.append(m_pending.constBegin(), m_pending.constEnd());
    merged.append(m_rows.constBegin() + m_pendingAt, m_rows.constEnd());
    m_rows = std::move(merged);
    m_pending.clear();
}

void TranslationTable::Cell(CellProperty property, int row1, int col1, int row2, int col2, int value)
{
    // The corners are ordered and clamped, so swapped corners work and rows past the table are
    // ignored; an empty range changes nothing and signals nothing.
    const int rowFrom = std::max(std::min(row1, row2), 0);
    const int rowTo = std::min(std::max(row1, row2), Rows() - 1);
    const int colFrom = std::max(std::min(col1, col2), 0);
    const int colTo = std::min(std::max(col1, col2), int(ColumnCount) - 1);
    if (rowFrom > rowTo || colFrom > colTo)
        return;
    for (int r = rowFrom; r <= rowTo; ++r) {
        TableRow& row = rowRef(r);
        for (int c = colFrom; c <= colTo; ++c) {
            switch (property) {
            case BackColour:
                row.cells[c].backColour = value;
                break;
            case ForeColour:
                row.cells[c].foreColour = value;
                break;
            case FontBold:
                // Any non-zero value turns bold on.
                row.cells[c].bold = value != 0;
                break;
            }
        }
    }
    cellsChanged(rowFrom, rowTo, colFrom, colTo);
}

void TranslationTable::cellsChanged(int rowFrom, int rowTo, int colFrom, int colTo)
{
    if (!notifying())
        return;
    // Row 0 is the header, which views read through headerData.
    if (rowFrom == 0)
        emit headerDataChanged(Qt::Horizontal, colFrom, colTo);
    if (rowTo >= 1)
        emit dataChanged(index(std::max(rowFrom, 1) - 1, colFrom), index(rowTo - 1, colTo));
}

void TranslationTable::beginBulkUpdate()
{
    // Nested calls are counted, and only the outermost pair resets the model.
    if (m_bulkDepth++ == 0)
        beginResetModel();
}

void TranslationTable::endBulkUpdate()
{
    // An end without a matching begin is ignored.
    if (m_bulkDepth == 0)
        return;
    if (--m_bulkDepth == 0) {
        // The pending rows are merged before the reset ends, so views see the rows in order.
        flushPending();
        endResetModel();
    }
}

int TranslationTable::rowCount(const QModelIndex& parent) const
{
    // The header row is not counted among the data rows.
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
    case Qt::EditRole:
        return cell.text;
    case Qt::ForegroundRole:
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
    if (!index.isValid() || index.row() + 1 >= Rows() || index.column() >= ColumnCount)
        return {};
    // Model row 0 is internal row 1.
    return cellData(rowRef(index.row() + 1).cells[index.column()], role);
}

bool TranslationTable::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    return SetTextMatrix(index.row() + 1, index.column(), value.toString());
}

QVariant TranslationTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    // Header cells carry the same colour and bold properties as other cells.
    return cellData(rowRef(0).cells[section], role);
}

Qt::ItemFlags TranslationTable::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

} // namespace quillby
