#pragma once

#include <QStyledItemDelegate>

namespace quillby {

class Grid;

// Gives the grid each key pressed in a cell editor, and closes the editor on Enter at once
// rather than later, so that the text is stored before any key the handler queued arrives.
// Tab and Shift+Tab store the text and then act as in the grid.
// The current cell keeps its text colour, so that an untranslated or edited cell still shows
// what it is while it is selected. Cells are painted as the style paints them, but with one
// layout of the text instead of three: the grid repaints at every row change. The editor
// takes texts of any length: a line edit would
// otherwise cut them at 32,767 characters.
class GridItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GridItemDelegate(Grid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    // Paints over a cell's text once it is drawn, in the text's pen and font: shown is what
    // was drawn in textRect, cell.text or its elided start.
    virtual void paintOverText(QPainter* /*painter*/, const QStyleOptionViewItem& /*cell*/,
                               const QModelIndex& /*index*/, const QRect& /*textRect*/, const QString& /*shown*/) const
    {}
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    Grid* m_grid; // not owned; our parent
};

} // namespace quillby
