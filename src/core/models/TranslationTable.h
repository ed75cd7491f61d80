#pragma once

#include "job/RowColours.h"

#include "job/JobStore.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace quillby {

struct TableCell
{
    QString text;
    int foreColour = RowColours::DefaultColour; // 0x00BBGGRR
    int backColour = RowColours::DefaultColour;
    bool bold = false;
};

// The rows of the grid: row 0 is the fixed header ("Original", "Translation"), then one row
// per section line and key line of the original file. Rows and columns count from 0 as the
// grid's operations do; as an item model, data row r is model row r - 1 and row 0 is the
// horizontal header.
//
// Attached to a JobStore, the table is a view of it from the store's next reset on: data
// row r is the store's row r, its texts and colours follow the row's state, and a put of a
// text or a colour on a data row only lasts until the store changes that row. Until the
// first reset, and without a store, the table holds rows of its own.
class TranslationTable : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        OriginalColumn = 0,
        TranslationColumn = 1,
        ColumnCount = 2
    };
    enum CellProperty
    {
        BackColour = 6,
        ForeColour = 7,
        FontBold = 13
    };

    explicit TranslationTable(QObject* parent = nullptr);

    void setStore(JobStore* store);
    JobStore* store() const { return m_store; }

    // What others know of the store's key rows: whether a row equal to its original counts
    // as done all the same (it then loses the untranslated colour), and a note for its
    // tooltip. Either may be left empty.
    struct RowExtras
    {
        std::function<bool(int row)> countsAsDone;
        std::function<QString(int row)> note;
    };
    void setRowExtras(RowExtras extras) { m_extras = std::move(extras); }
    // Shows a row again after its extras changed.
    void rowExtrasChanged(int row);

    // Row count including the header. A smaller count drops rows from the end; a larger one
    // adds empty rows. The header row always stays. A table that shows a store has its rows.
    int Rows() const;
    void SetRows(int count);

    QString TextMatrix(int row, int col) const;
    bool SetTextMatrix(int row, int col, const QString& text);
    TableCell cellAt(int row, int col) const;

    // Inserts a row at index (1..Rows()), moving that row and all below it down. The item is
    // cut at TAB characters into the two columns; a missing part leaves its cell empty.
    // A table that shows a store refuses it: its rows are the store's.
    bool AddItem(const QString& item, int index);
    // The same with whole cell texts, for texts that may themselves hold a TAB.
    bool AddItem(const QString& original, const QString& translation, int index);

    // Sets one property on the cells of the rectangle (row1, col1)-(row2, col2), either
    // corner first. Colours are 0x00BBGGRR; FontBold takes 0 or 1.
    void Cell(CellProperty property, int row1, int col1, int row2, int col2, int value);
    void Cell(CellProperty property, int row, int col, int value) { Cell(property, row, col, row, col, value); }

    // Many changes as one model reset, so that attached views do not follow each row.
    void beginBulkUpdate();
    void endBulkUpdate();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct TableRow
    {
        TableCell cells[ColumnCount];
    };

    TableRow& rowRef(int row);
    const TableRow& rowRef(int row) const;
    QVariant cellData(const TableCell& cell, int role) const;
    struct CellPut
    {
        std::optional<QString> text;
        std::optional<int> foreColour;
        std::optional<int> backColour;
        std::optional<bool> bold;
    };

    bool showsStore() const { return m_showsStore; }
    TableCell storeCell(int row, int col) const;
    CellPut& putOn(int row, int col);
    void storeReset();
    void storeRowChanged(int row);
    void flushPending();
    bool notifying() const { return m_bulkDepth == 0; }
    void cellsChanged(int rowFrom, int rowTo, int colFrom, int colTo);

    QList<TableRow> m_rows;
    // Rows inserted one after another in the middle of the table wait here, logically at
    // m_pendingAt, so that a load that pushes an earlier load's rows down stays linear.
    QList<TableRow> m_pending;
    int m_pendingAt = 0;
    int m_bulkDepth = 0;

    QPointer<JobStore> m_store;
    bool m_showsStore = false;
    // Puts on the store's rows, by row * ColumnCount + column; dropped when the row changes.
    QHash<qint64, CellPut> m_puts;
    RowExtras m_extras;
};

} // namespace quillby
