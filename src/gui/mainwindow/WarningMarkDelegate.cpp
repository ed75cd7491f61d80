#include "mainwindow/WarningMarkDelegate.h"

#include "grid/Grid.h"
#include "review/RowWarnings.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace quillby {

WarningMarkDelegate::WarningMarkDelegate(Grid* grid, const RowWarnings* warnings)
    : GridItemDelegate(grid)
    , m_warnings(warnings)
    , m_sign(grid->style()->standardIcon(QStyle::SP_MessageBoxWarning))
{}

void WarningMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool marked = index.column() == TranslationTable::TranslationColumn && m_warnings->has(index.row() + 1);
    if (!marked) {
        GridItemDelegate::paint(painter, option, index);
        return;
    }
    const int size = std::max(8, std::min(option.rect.height() - 4, 16));
    // The cell's background spans the whole cell; its text keeps clear of the sign.
    QStyleOptionViewItem whole(option);
    initStyleOption(&whole, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &whole, painter, widget);
    QStyleOptionViewItem text(option);
    text.rect.setRight(option.rect.right() - size - 4);
    GridItemDelegate::paint(painter, text, index);
    const QRect sign(option.rect.right() - size - 2, option.rect.center().y() - size / 2 + 1, size, size);
    m_sign.paint(painter, sign);
}

} // namespace quillby
