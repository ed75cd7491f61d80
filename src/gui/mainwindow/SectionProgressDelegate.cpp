/*
 * Paints the root nodes of the section tree with done/total figures set right after the name, and
 * widens their size hint by the same amount. paint and sizeHint both go through progressText, so
 * the painted figures and the reserved width agree. A node whose text is empty is painted by the
 * base delegate unchanged.
 */
#include "mainwindow/SectionProgressDelegate.h"

#include "models/SectionTree.h"
#include "review/JobProgress.h"

#include <QLocale>
#include <QPainter>

namespace quillby {

namespace {

constexpr int Gap = 8;

} // namespace

SectionProgressDelegate::SectionProgressDelegate(const JobProgress* progress, const SectionTree* tree, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_progress(progress)
    , m_tree(tree)
{}

QString SectionProgressDelegate::progressText(int node) const
{
    // Only root nodes carry figures; any other node gets empty text and is painted plainly.
    if (!m_tree->isRoot(node))
        return QString();
    const int total = m_progress->sectionTotal(node);
    // A section with no keys shows nothing rather than "0/0".
    if (total == 0)
        return QString();
    const int done = m_progress->sectionDone(node);
    const QLocale locale;
    // Figures use the locale's digits and grouping: 1234 of 2000 in an English locale gives
    // "1,234/2,000".
    QString text = locale.toString(done) + QLatin1Char('/') + locale.toString(total);
    // The check mark is added only when every key is done, e.g. "40/40 ✓".
    if (done == total)
        text += QStringLiteral(" \u2713");
    return text;
}

void SectionProgressDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const QString text = progressText(m_tree->nodeOfIndex(index));
    if (text.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The name keeps the room it needs; the figures go to the right, or just after the name
    // when the column is narrow.
    const int width = option.fontMetrics.horizontalAdvance(text) + Gap;
    QStyleOptionViewItem name(option);
    // The name's rectangle gives up the figures' width plus Gap at its right end.
    name.rect.setRight(option.rect.right() - width);
    QStyledItemDelegate::paint(painter, name, index);

    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    QColor colour = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // Unselected figures are drawn at 60% of the text colour. On a selected row they use the
    // highlighted text colour at full strength, so they stay readable on the highlight.
    if (!selected)
        colour.setAlphaF(0.6);
    painter->setPen(colour);
    QRect figures = option.rect;
    // The figures start Gap after the name's rectangle ends. With text 50 px wide, width is 58:
    // the name stops 58 px before the cell's right edge and the figures start 50 px before it.
    figures.setLeft(option.rect.right() - width + Gap);
    painter->drawText(figures, Qt::AlignVCenter | Qt::AlignRight, text);
    painter->restore();
}

QSize SectionProgressDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString text = progressText(m_tree->nodeOfIndex(index));
    if (!text.isEmpty())
        size.rwidth() += option.fontMetrics.horizontalAdvance(text) + Gap;
    return size;
}

} // namespace quillby
