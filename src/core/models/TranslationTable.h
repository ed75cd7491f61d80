#pragma once

#include "job/RowColours.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>

namespace quillby {

class JobSession;

struct TableCell
{
    QString text;
    int foreColour = RowColours::DefaultColour; // 0x00BBGGRR
    int backColour = RowColours::DefaultColour;
    bool bold = false;
};

// The rows of the grid, as an adapter over a job session: row 0 is the fixed header
// ("Original", "Translation"), then data row r is the session's row r, with the texts,
// colours and notes its state gives. Rows and columns count from 0 as the grid's operations
// do; as an item model, data row r is model row r - 1 and row 0 is the horizontal header.
//
// The table keeps nothing of a data row. Text put into a translation cell (an edit, or
// SetTextMatrix) is offered as editRequested() and shows once the session has written it;
// only the header's texts and looks are the table's own.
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

    // Data rows shown, blank, while the session has no job yet.
    static constexpr int BlankRows = 49;

    explicit TranslationTable(QObject* parent = nullptr);

    // The header row's texts in the interface language of the moment; a header set since
    // (SetTextMatrix) is written over.
    void showHeaderTexts();

    void setSession(const JobSession* session);
    const JobSession* session() const;

    // Row count including the header.
    int Rows() const;

    QString TextMatrix(int row, int col) const;
    // Row 0 takes the text as the header's. A data row's translation cell offers it as an
    // edit (editRequested); any other cell refuses it.
    bool SetTextMatrix(int row, int col, const QString& text);
    TableCell cellAt(int row, int col) const;

    // Sets one property on the header cells of the rectangle (row1, col1)-(row2, col2),
    // either corner first; data rows take their looks from their state. Colours are
    // 0x00BBGGRR; FontBold takes 0 or 1.
    void Cell(CellProperty property, int row1, int col1, int row2, int col2, int value);
    void Cell(CellProperty property, int row, int col, int value) { Cell(property, row, col, row, col, value); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // Text entered for a data row's translation, to be written through the session.
    void editRequested(int row, const QString& text);

private:
    TableCell rowCell(int row, int col) const;
    QVariant cellData(const TableCell& cell, int role) const;
    void sessionReset();
    void rowChanged(int row);
    void allRowsChanged();

    TableCell m_header[ColumnCount];
    QPointer<const JobSession> m_session;
};

} // namespace quillby
