#include "models/TranslationTable.h"

#include "job/JobStore.h"
#include "job/ShownText.h"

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
    m_rows.append(header);
}

void TranslationTable::setStore(JobStore* store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    beginResetModel();
    m_store = store;
    m_showsStore = false;
    m_puts.clear();
    endResetModel();
    if (!store)
        return;
    connect(store, &JobStore::rowsReset, this, &TranslationTable::storeReset);
    connect(store, &JobStore::rowChanged, this, &TranslationTable::storeRowChanged);
}

void TranslationTable::storeReset()
{
    if (notifying())
        beginResetModel();
    flushPending();
    m_rows.resize(1); // the header stays; data rows are the store's from now on
    m_showsStore = true;
    m_puts.clear();
    if (notifying())
        endResetModel();
}

void TranslationTable::storeRowChanged(int row)
{
    if (!m_showsStore || row < 1 || row >= Rows())
        return;
    for (int col = 0; col < ColumnCount; ++col)
        m_puts.remove(qint64(row) * ColumnCount + col);
    cellsChanged(row, row, 0, ColumnCount - 1);
}

void TranslationTable::rowExtrasChanged(int row)
{
    if (!m_showsStore || row < 1 || row >= Rows())
        return;
    cellsChanged(row, row, TranslationColumn, TranslationColumn);
}

TableCell TranslationTable::storeCell(int row, int col) const
{
    const JobRow& source = m_store->row(row);
    TableCell cell;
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
        if (source.state == RowState::Untranslated && m_extras.countsAsDone && m_extras.countsAsDone(row))
            cell.foreColour = RowColours::DefaultColour;
    }
    const auto put = m_puts.constFind(qint64(row) * ColumnCount + col);
    if (put != m_puts.constEnd()) {
        if (put->text)
            cell.text = *put->text;
        if (put->foreColour)
            cell.foreColour = *put->foreColour;
        if (put->backColour)
            cell.backColour = *put->backColour;
        if (put->bold)
            cell.bold = *put->bold;
    }
    return cell;
}

TranslationTable::CellPut& TranslationTable::putOn(int row, int col)
{
    return m_puts[qint64(row) * ColumnCount + col];
}

int TranslationTable::Rows() const
{
    if (m_showsStore)
        return 1 + (m_store ? m_store->rowCount() : 0);
    return static_cast<int>(m_rows.size() + m_pending.size());
}

void TranslationTable::SetRows(int count)
{
    if (m_showsStore)
        return;
    count = std::max(count, 1);
    const int current = Rows();
    if (count == current)
        return;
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
    return const_cast<TableRow&>(std::as_const(*this).rowRef(row));
}

const TranslationTable::TableRow& TranslationTable::rowRef(int row) const
{
    const int pending = static_cast<int>(m_pending.size());
    if (pending == 0 || row < m_pendingAt)
        return m_rows[row];
    if (row < m_pendingAt + pending)
        return m_pending[row - m_pendingAt];
    return m_rows[row - pending];
}

TableCell TranslationTable::cellAt(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= ColumnCount)
        return TableCell();
    if (m_showsStore && row >= 1)
        return storeCell(row, col);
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
    if (m_showsStore && row >= 1)
        putOn(row, col).text = text;
    else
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
    return AddItem(item.left(tab), item.mid(tab + 1, secondTab < 0 ? -1 : secondTab - tab - 1), index);
}

bool TranslationTable::AddItem(const QString& original, const QString& translation, int index)
{
    if (m_showsStore || index < 1 || index > Rows())
        return false;
    TableRow row;
    row.cells[OriginalColumn].text = original;
    row.cells[TranslationColumn].text = translation;

    if (notifying())
        beginInsertRows(QModelIndex(), index - 1, index - 1);
    if (!m_pending.isEmpty() && index == m_pendingAt + m_pending.size()) {
        m_pending.append(std::move(row));
    } else {
        flushPending();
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
    const int rowFrom = std::max(std::min(row1, row2), 0);
    const int rowTo = std::min(std::max(row1, row2), Rows() - 1);
    const int colFrom = std::max(std::min(col1, col2), 0);
    const int colTo = std::min(std::max(col1, col2), int(ColumnCount) - 1);
    if (rowFrom > rowTo || colFrom > colTo)
        return;
    for (int r = rowFrom; r <= rowTo; ++r) {
        if (m_showsStore && r >= 1) {
            for (int c = colFrom; c <= colTo; ++c) {
                CellPut& put = putOn(r, c);
                switch (property) {
                case BackColour:
                    put.backColour = value;
                    break;
                case ForeColour:
                    put.foreColour = value;
                    break;
                case FontBold:
                    put.bold = value != 0;
                    break;
                }
            }
            continue;
        }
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
    if (rowFrom == 0)
        emit headerDataChanged(Qt::Horizontal, colFrom, colTo);
    if (rowTo >= 1)
        emit dataChanged(index(std::max(rowFrom, 1) - 1, colFrom), index(rowTo - 1, colTo));
}

void TranslationTable::beginBulkUpdate()
{
    if (m_bulkDepth++ == 0)
        beginResetModel();
}

void TranslationTable::endBulkUpdate()
{
    if (m_bulkDepth == 0)
        return;
    if (--m_bulkDepth == 0) {
        flushPending();
        endResetModel();
    }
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
    const int row = index.row() + 1;
    if (!m_showsStore)
        return cellData(rowRef(row).cells[index.column()], role);
    if (role == Qt::ToolTipRole) {
        const JobRow& source = m_store->row(row);
        QStringList lines;
        if (source.state == RowState::NotSaved)
            lines << tr("Not saved: %1").arg(source.error);
        if (m_extras.note && index.column() == TranslationColumn) {
            if (const QString note = m_extras.note(row); !note.isEmpty())
                lines << note;
        }
        return lines.isEmpty() ? QVariant() : QVariant(lines.join(QLatin1Char('\n')));
    }
    return cellData(storeCell(row, index.column()), role);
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
    return cellData(rowRef(0).cells[section], role);
}

Qt::ItemFlags TranslationTable::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

} // namespace quillby
