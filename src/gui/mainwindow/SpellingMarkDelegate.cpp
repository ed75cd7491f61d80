/*
 * Draws red zigzags under the misspelled spans of translation cells. paintOverText runs after the
 * base delegate has drawn the text. It takes the row's spans from RowSpelling, whose rows are
 * counted from 1, hence index.row() + 1. It finds where the text was drawn using the same
 * alignment the style uses, then builds one path for all the spans.
 */
#include "mainwindow/SpellingMarkDelegate.h"

#include "grid/Grid.h"
#include "spelling/RowSpelling.h"

#include <QPainter>
#include <QPainterPath>

namespace quillby {

namespace {

constexpr int WaveStep = 2;

} // namespace

SpellingMarkDelegate::SpellingMarkDelegate(Grid* grid, const RowWarnings* warnings, const RowSpelling* spelling,
                                           const OriginalChanges* changes)
    : WarningMarkDelegate(grid, warnings, changes)
    , m_spelling(spelling)
{}

void SpellingMarkDelegate::paintOverText(QPainter* painter, const QStyleOptionViewItem& cell, const QModelIndex& index,
                                         const QRect& textRect, const QString& shown) const
{
    // Only the translation column is marked; other cells get nothing drawn over their text.
    if (index.column() != TranslationTable::TranslationColumn)
        return;
    const QList<RowSpelling::Span> spans = m_spelling->spans(index.row() + 1);
    if (spans.isEmpty())
        return;
    // An elided text ends in an ellipsis; only the words before it are marked, and only where
    // the cell still shows the text they were found in.
    const bool elided = shown != cell.text;
    // visible leaves out the ellipsis: a cell showing "Hello wor…" has 10 characters, of which 9
    // are visible.
    const qsizetype visible = elided ? shown.size() - 1 : shown.size();
    // If the shown prefix is no longer the start of the cell's text, the span offsets would not
    // line up, so nothing is drawn.
    if (elided && !cell.text.startsWith(QStringView(shown).first(visible)))
        return;
    const QFontMetrics& metrics = cell.fontMetrics;
    const QRect drawn = QStyle::alignedRect(cell.direction, cell.displayAlignment,
                                            QSize(metrics.horizontalAdvance(shown), metrics.height()), textRect);
    // The wave sits on the font's underline position below the baseline of the drawn text.
    const int y = drawn.top() + metrics.ascent() + metrics.underlinePos();
    QPainterPath wave;
    for (const RowSpelling::Span& span : spans) {
        // The loop stops at the first span reaching past the visible characters, and every span
        // after it is skipped as well.
        if (span.start + span.length > visible)
            break;
        const int from = drawn.left() + metrics.horizontalAdvance(shown.left(span.start));
        const int to = from + metrics.horizontalAdvance(shown.mid(span.start, span.length));
        wave.moveTo(from, y);
        // Steps of 2 px alternate between y+2 and y: a span from x 10 to 16 gives points (12,
        // y+2), (14, y), (16, y+2).
        for (int x = from + WaveStep, up = 1; x <= to; x += WaveStep, up = 1 - up)
            wave.lineTo(x, y + up * WaveStep);
    }
    painter->save();
    // Clipping keeps the wave inside the cell, and antialiasing is off so the 1 px line stays
    // sharp.
    painter->setClipRect(cell.rect);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(Qt::red, 1));
    painter->drawPath(wave);
    painter->restore();
}

} // namespace quillby
