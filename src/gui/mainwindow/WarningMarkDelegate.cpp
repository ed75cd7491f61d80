/*
 * Adds two marks to the grid's delegate, chosen cell by cell in paint. An original cell of a row
 * listed in OriginalChanges gets its normal painting plus a filled corner triangle. A translation
 * cell of a row listed in RowWarnings gets narrowed text and the style's warning icon at its right
 * end. Any other cell is painted unchanged. Rows are looked up as index.row() + 1.
 */
#include "mainwindow/WarningMarkDelegate.h"

#include "grid/Grid.h"
#include "review/OriginalChanges.h"
#include "review/RowWarnings.h"

#include <QApplication>
#include <QPainter>
#include <QPolygon>
#include <QStyle>

namespace quillby {

namespace {

const QColor ChangedOriginalColour(0x7e, 0x57, 0xc2); // violet

} // namespace

WarningMarkDelegate::WarningMarkDelegate(Grid* grid, const RowWarnings* warnings, const OriginalChanges* changes)
    : GridItemDelegate(grid)
    , m_warnings(warnings)
    , m_changes(changes)
    , m_sign(grid->style()->standardIcon(QStyle::SP_MessageBoxWarning))
{}

void WarningMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // With no changes object this branch never runs. It returns before the warning test, so an
    // original cell never gets the sign.
    if (index.column() == TranslationTable::OriginalColumn && m_changes && m_changes->has(index.row() + 1)) {
        GridItemDelegate::paint(painter, option, index);
        // A corner in a colour none of the rows' own colours use, apart from the warning sign.
        const int size = std::max(6, std::min(option.rect.height() / 2, 10));
        const QPoint corner = option.rect.topLeft();
        const QPolygon triangle({corner, corner + QPoint(size, 0), corner + QPoint(0, size)});
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(ChangedOriginalColour);
        painter->drawPolygon(triangle);
        painter->restore();
        return;
    }
    const bool marked = index.column() == TranslationTable::TranslationColumn && m_warnings->has(index.row() + 1);
    if (!marked) {
        GridItemDelegate::paint(painter, option, index);
        return;
    }
    // The sign's side is the cell height less 4, held between 8 and 16 px: a 20 px row gives 16, a
    // 10 px row gives 8.
    const int size = std::max(8, std::min(option.rect.height() - 4, 16));
    // The cell's background spans the whole cell; its text keeps clear of the sign.
    QStyleOptionViewItem whole(option);
    initStyleOption(&whole, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The background is drawn over the whole cell first, because the base paint below only gets
    // the narrowed rectangle. This lets the selection or row colour reach under the sign.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &whole, painter, widget);
    QStyleOptionViewItem text(option);
    // The text stops size + 4 px short of the right edge, clear of the sign.
    text.rect.setRight(option.rect.right() - size - 4);
    GridItemDelegate::paint(painter, text, index);
    // For a cell whose right edge is at 200 and a size of 16, the sign spans x 182 to 197, 2 px in
    // from the edge and centred vertically.
    const QRect sign(option.rect.right() - size - 2, option.rect.center().y() - size / 2 + 1, size, size);
    m_sign.paint(painter, sign);
}

} // namespace quillby
