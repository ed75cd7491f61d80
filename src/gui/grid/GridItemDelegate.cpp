/*
 * Paints the grid's cells and screens the keys typed into their editors. Cells with an icon or a
 * check box are left to the base delegate; every other cell gets the style's panel, one possibly
 * elided line of text, the paintOverText hook and a focus frame. initStyleOption feeds paint the
 * colour a selected cell's text is drawn in. eventFilter lets the grid see each editor key before
 * the editor does.
 */
#include "grid/GridItemDelegate.h"

#include "grid/Grid.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <limits>

namespace quillby {

GridItemDelegate::GridItemDelegate(Grid* grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{}

QWidget* GridItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setMaxLength(std::numeric_limits<int>::max());
    return editor;
}

void GridItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    // This path draws only a panel, text and focus frame, so icon and check cells go to the base
    // paint, which is handed the original option because it runs initStyleOption itself.
    if (!cell.icon.isNull() || (cell.features & QStyleOptionViewItem::HasCheckIndicator)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // Paired with restore at the end, so the pen and font set below do not leak to the next cell.
    painter->save();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);

    // Disabled wins over everything else; an enabled cell in a window that is not active uses
    // Inactive colours.
    const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (cell.state & QStyle::State_Active) ? QPalette::Normal
                                                                             : QPalette::Inactive;
    painter->setPen(
        cell.palette.color(group, (cell.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(cell.font);
    // The text is inset by the style's focus-frame margin plus one pixel on each side, so a
    // 2-pixel margin leaves 3 pixels clear at either end.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = cell.rect.adjusted(margin, 0, -margin, 0);
    QString text = cell.text;
    // Measured once and elided only when too wide, using the cell's own elide mode.
    if (cell.fontMetrics.horizontalAdvance(text) > textRect.width())
        text = cell.fontMetrics.elidedText(text, cell.textElideMode, textRect.width());
    painter->drawText(textRect, int(cell.displayAlignment) | Qt::TextSingleLine, text);
    // Runs while the text's pen and font are still set, and gets exactly the string drawn, full or
    // elided.
    paintOverText(painter, cell, index, textRect, text);

    if (cell.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies the shared option fields (state, rect, palette, direction) before the
        // focus-specific ones are set.
        focus.QStyleOption::operator=(cell);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &cell, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor =
            cell.palette.color(group, (cell.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

void GridItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    if (!foreground.isValid())
        return;
    // Selected text is drawn in HighlightedText, so putting the item's foreground brush there
    // keeps its colour when the cell is selected.
    option->palette.setBrush(QPalette::HighlightedText, foreground.value<QBrush>());
}

bool GridItemDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::FocusOut) {
        // A menu, a popup or another window only borrows the focus: the editor stays open
        // with its text, and nothing is stored yet.
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
        case Qt::ActiveWindowFocusReason:
            return false;
        default:
            break;
        }
    }
    if (editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A false answer means the grid has taken the key, and returning true keeps it from the
        // editor.
        if (!m_grid->editorKeyPressed(key))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Committing before closing, so the model gets the text while the editor still exists.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // The text is stored on its own row first; then Tab does what it does in the grid,
            // rather than moving the cell on behind the panes' back.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            // A fresh copy is sent at once to the grid itself, so Tab is handled after the editor
            // has closed.
            QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(m_grid, &again);
            return true;
        }
    }
    // Every other event, including other focus losses and Esc, gets the base delegate's handling.
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace quillby
