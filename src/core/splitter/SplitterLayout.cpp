/*
 * Computes the rectangles of a splitter's visible children and of the bars between them in four
 * arrangements, and moves a bar under the mouse. layOut() rebuilds panes from the visible
 * children, sorts them into the mode's order and places them: a row, a stack, one pane beside a
 * column, or two stacked panes beside a column. Panes are numbered from 1 through P(); bar k, from
 * 0, follows pane k+1. A drag goes press(), which sets minLeft/maxLeft/minTop/maxTop, then move(),
 * which follows the pointer, then release(), which clamps the bar and resizes its neighbours until
 * the next layOut().
 */
#include "splitter/SplitterLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quillby {

namespace {

// The values splitMode is compared against: a row, a stack, one pane left of a column, and two
// stacked panes left of a column.
enum Mode : qint32
{
    SideBySide = 0,
    Stacked = 1,
    PaneAndColumn = 2,
    TwoColumns = 3,
};

// Sums the control keeps as 16-bit integers; nothing when they would not fit.
std::optional<qint16> add16(int a, int b)
{
    // Added as int first: e.g. 20000 + 20000 is 40000, more than 16 bits hold, so nothing comes
    // back.
    const int sum = a + b;
    if (sum < std::numeric_limits<qint16>::min() || sum > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(sum);
}

bool refused(std::optional<float> size)
{
    // A missing or negative size makes a move do nothing, so the rectangle keeps its old value.
    return !size || *size < 0;
}

} // namespace

SplitterLayout::Pane* SplitterLayout::P(int i)
{
    if (i < 1 || i > paneCount() || !panes[i - 1].present)
        return nullptr;
    return &panes[i - 1];
}

SplitterLayout::Bar* SplitterLayout::bar(int index)
{
    if (index < 0 || index >= static_cast<int>(bars.size()))
        return nullptr;
    return &bars[index];
}

std::optional<float> SplitterLayout::lessBothMargins(float inner) const
{
    // When the two borders do not fit 16 bits, no size comes back, and every move using it is
    // refused.
    const std::optional<qint16> both = add16(borderWidth, borderWidth);
    if (!both)
        return std::nullopt;
    return inner - *both;
}

int SplitterLayout::columnBar() const
{
    // The bar between the left part and the column: bar 0 after a single pane, bar 1 after two
    // stacked panes (bar 0 lies between them); -1 when no mode has a column.
    switch (splitMode) {
    case PaneAndColumn:
        return 0;
    case TwoColumns:
        return 1;
    default:
        return -1;
    }
}

bool SplitterLayout::isVertical(int index) const
{
    return splitMode == SideBySide || index == columnBar();
}

// Whole passes of neighbour swaps until one swaps nothing, so that equal positions keep the
// order in which the container listed the panes.
void SplitterLayout::orderByLeft(int from, int to)
{
    for (bool swapped = true; swapped;) {
        swapped = false;
        // panes[i-1] and panes[i] are panes i and i+1, so only panes from..to are sorted among
        // themselves.
        for (int i = from; i < to; ++i) {
            if (panes[i - 1].rect.left > panes[i].rect.left) {
                std::swap(panes[i - 1], panes[i]);
                swapped = true;
            }
        }
    }
}

void SplitterLayout::orderByTop(int from, int to)
{
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = from; i < to; ++i) {
            if (panes[i - 1].rect.top > panes[i].rect.top) {
                std::swap(panes[i - 1], panes[i]);
                swapped = true;
            }
        }
    }
}

void SplitterLayout::setPointer(int from, int to, Pointer pointer)
{
    // The range is inclusive; bars beyond the list are skipped.
    for (int k = from; k <= to; ++k) {
        if (Bar* b = bar(k))
            b->pointer = pointer;
    }
}

void SplitterLayout::movePane(int i, float left, float top, std::optional<float> width, std::optional<float> height)
{
    Pane* p = P(i);
    if (!p || refused(width) || refused(height))
        return;
    p->rect = {left, top, *width, *height};
}

void SplitterLayout::moveBar(int index, float left, float top, std::optional<float> width, std::optional<float> height)
{
    Bar* b = bar(index);
    if (!b || refused(width) || refused(height))
        return;
    b->rect = {left, top, *width, *height};
}

// Stacks P(first) to P(n) top to bottom at `left`, each followed by its bar.
void SplitterLayout::placeColumn(int first, float left, std::optional<float> width)
{
    const float s = splitterWidth;
    float y = borderWidth;
    // Each pane keeps its height; a missing pane gets no height, so its move is refused and y does
    // not grow by it. The bar after the last pane is placed too and later hidden.
    for (int i = first; i <= paneCount(); ++i) {
        Pane* p = P(i);
        movePane(i, left, y, width, p ? std::optional<float>(p->rect.height) : std::nullopt);
        if (p)
            y = y + p->rect.height;
        moveBar(i - 1, left, y, width, s);
        y = y + s;
    }
}

// The last pane takes what is left up to the far margin.
void SplitterLayout::setLastPaneWidth(float width)
{
    if (Pane* p = P(paneCount()); p && width >= 0)
        p->rect.width = width;
}

void SplitterLayout::setLastPaneHeight(float height)
{
    if (Pane* p = P(paneCount()); p && height >= 0)
        p->rect.height = height;
}

bool SplitterLayout::layOut(const std::vector<Child>& children, float innerWidth, float innerHeight)
{
    const int childCount = static_cast<int>(children.size());
    if (childCount == 0)
        return false;
    if (!barsCreated) {
        // Bars are created once, at least one per child of that first layout.
        bars.resize(std::max<std::size_t>(bars.size(), children.size()));
        barsCreated = true;
    }
    for (int k = 0; k < childCount; ++k) {
        if (Bar* b = bar(k))
            b->visible = false;
    }

    panes.clear();
    for (int i = 0; i < childCount; ++i) {
        // Each pane remembers its child's index; hidden children get no pane, so pane numbers
        // count visible children only.
        if (children[i].visible)
            panes.push_back({i, children[i].rect, true});
    }
    if (panes.empty())
        return false;

    switch (splitMode) {
    case SideBySide:
        sideBySide(innerWidth, innerHeight);
        break;
    case Stacked:
        stacked(innerWidth, innerHeight);
        break;
    case PaneAndColumn:
        paneAndColumn(innerWidth, innerHeight);
        break;
    case TwoColumns:
        twoColumns(innerWidth, innerHeight);
        break;
    default:
        break;
    }

    // The bar after the last pane stays hidden.
    for (int k = 0; k <= paneCount() - 2; ++k) {
        if (Bar* b = bar(k))
            b->visible = true;
    }
    return true;
}

void SplitterLayout::sideBySide(float innerWidth, float innerHeight)
{
    const int n = paneCount();
    const float b = borderWidth;
    const float s = splitterWidth;
    const std::optional<float> height = lessBothMargins(innerHeight);

    // E.g. border 2, bar 4, widths 100, 150 and 50 in 400: panes at 2, 106 and 260, bars at 102
    // and 256, and the last pane takes 400 - 260 - 2 = 138.
    orderByLeft(1, n);
    setPointer(0, n - 1, Pointer::WestEast);
    float x = b;
    for (int i = 1; i <= n; ++i) {
        const Pane& p = *P(i);
        movePane(i, x, b, p.rect.width, height);
        x = x + p.rect.width;
        moveBar(i - 1, x, b, s, height);
        x = x + s;
    }
    // A negative width is ignored and the last pane keeps its own.
    setLastPaneWidth(innerWidth - P(n)->rect.left - b);
}

void SplitterLayout::stacked(float innerWidth, float innerHeight)
{
    const int n = paneCount();
    const float b = borderWidth;
    const float s = splitterWidth;
    const std::optional<float> width = lessBothMargins(innerWidth);

    orderByTop(1, n);
    setPointer(0, n - 1, Pointer::NorthSouth);
    float y = b;
    for (int i = 1; i <= n; ++i) {
        const Pane& p = *P(i);
        movePane(i, b, y, width, p.rect.height);
        y = y + p.rect.height;
        moveBar(i - 1, b, y, width, s);
        y = y + s;
    }
    // The last pane stretches down to the bottom margin; a negative height is ignored.
    setLastPaneHeight(innerHeight - b - P(n)->rect.top);
}

void SplitterLayout::paneAndColumn(float innerWidth, float innerHeight)
{
    const int n = paneCount();
    const float b = borderWidth;
    const float s = splitterWidth;
    const std::optional<float> height = lessBothMargins(innerHeight);

    orderByLeft(1, n);
    // The first pane is the leftmost; the rest form the column, top to bottom.
    orderByTop(2, n);
    setPointer(0, 0, Pointer::WestEast);
    setPointer(1, n - 1, Pointer::NorthSouth);

    const Pane& first = *P(1);
    movePane(1, b, b, first.rect.width, height);
    // The column gets what is left less both borders and the bar: in 400 with border 2, bar 4 and
    // a first pane of 100, it is 292, from 106 to 398.
    const std::optional<float> column = lessBothMargins(innerWidth - first.rect.width);
    float x = b + first.rect.width;
    moveBar(0, x, b, s, height);
    x = x + s;
    placeColumn(2, x, column ? std::optional<float>(*column - s) : std::nullopt);
    setLastPaneHeight(innerHeight - b - P(n)->rect.top);
}

void SplitterLayout::twoColumns(float innerWidth, float innerHeight)
{
    const int n = paneCount();
    const float b = borderWidth;
    const float s = splitterWidth;
    const std::optional<float> height = lessBothMargins(innerHeight);

    orderByLeft(1, n);
    // Of the two leftmost panes, the upper one comes first.
    if (n >= 2 && panes[0].rect.top > panes[1].rect.top)
        std::swap(panes[0], panes[1]);
    orderByTop(3, n);
    setPointer(0, 0, Pointer::NorthSouth);
    setPointer(1, 1, Pointer::WestEast);
    setPointer(2, n - 1, Pointer::NorthSouth);

    const Pane& upper = *P(1);
    const float columnWidth = upper.rect.width;
    movePane(1, b, b, columnWidth, upper.rect.height);
    float y = b + upper.rect.height;
    moveBar(0, b, y, columnWidth, s);
    y = y + s;
    // The lower pane ends at the inner height less 2B, plus S: on the margin only when S == B.
    movePane(2, b, y, columnWidth, height ? std::optional<float>(*height - y + s) : std::nullopt);

    float x = b + columnWidth;
    moveBar(1, x, b, s, height);
    x = x + s;
    // The column starts after the left panes and their bar and ends at the right border.
    placeColumn(3, x, innerWidth - x - b);
    setLastPaneHeight(innerHeight - b - P(n)->rect.top);
}

void SplitterLayout::setRowBarLimits(int index)
{
    const Pane* before = P(index + 1);
    const Pane* after = P(index + 2);
    // The bar may go from SqueezeMargin past the left pane's left edge to SqueezeMargin and a
    // bar's width before the right pane's right edge; without a pane the old limit stays.
    if (before)
        minLeft = before->rect.left + SqueezeMargin;
    if (after)
        maxLeft = after->rect.left + after->rect.width - SqueezeMargin - splitterWidth;
}

void SplitterLayout::setStackBarLimits(int index)
{
    const Pane* above = P(index + 1);
    const Pane* below = P(index + 2);
    if (above)
        minTop = above->rect.top + SqueezeMargin;
    if (below)
        maxTop = below->rect.top + below->rect.height - SqueezeMargin - splitterWidth;
}

void SplitterLayout::setColumnBarLimits(float innerWidth)
{
    // The column bar keeps SqueezeMargin clear of both borders; if the left limit overflows 16
    // bits, the old one stays.
    if (const std::optional<qint16> least = add16(borderWidth, static_cast<int>(SqueezeMargin)))
        minLeft = *least;
    maxLeft = innerWidth - SqueezeMargin - borderWidth;
}

void SplitterLayout::press(int index, Qt::MouseButton button, float innerWidth)
{
    // Only the left button starts a drag.
    if (button != Qt::LeftButton)
        return;
    Bar* pressed = bar(index);
    if (pressed)
        pressed->pressed = true;

    switch (splitMode) {
    case SideBySide:
        setRowBarLimits(index);
        break;
    case Stacked:
        setStackBarLimits(index);
        break;
    case PaneAndColumn:
    case TwoColumns:
        if (index == columnBar()) {
            setColumnBarLimits(innerWidth);
        } else {
            setStackBarLimits(index);
            // A bar of a column keeps to it while it is dragged.
            if (pressed)
                minLeft = pressed->rect.left;
        }
        break;
    default:
        break;
    }
    dragging = true;
}

void SplitterLayout::move(int index, float x, float y)
{
    Bar* b = bar(index);
    if (!dragging || !b)
        return;
    // Truncated to whole: a bar width of 5 gives 2.
    const int half = splitterWidth / 2;
    switch (splitMode) {
    case SideBySide:
    case Stacked:
    case PaneAndColumn:
    case TwoColumns:
        break;
    default:
        return;
    }
    if (isVertical(index)) {
        // The bar shifts by x less half its width, so x equal to half leaves it where it is.
        b->rect.left = b->rect.left - half + x;
        b->rect.top = borderWidth;
    } else {
        // A horizontal bar is pinned across: at the border when stacked, otherwise at the minLeft
        // set by press().
        b->rect.left = splitMode == Stacked ? static_cast<float>(borderWidth) : minLeft;
        b->rect.top = b->rect.top - half + y;
    }
}

// Two tests in this order: when the limits cross, the second wins and leaves the bar S short of
// the upper limit.
void SplitterLayout::clampLeft(Bar& dragged) const
{
    if (dragged.rect.left <= minLeft)
        dragged.rect.left = minLeft;
    // E.g. minLeft 100 and maxLeft 90 with bar 4: the first test gives 100, the second 86.
    if (dragged.rect.left >= maxLeft)
        dragged.rect.left = maxLeft - splitterWidth;
}

void SplitterLayout::clampTop(Bar& dragged) const
{
    if (dragged.rect.top <= minTop)
        dragged.rect.top = minTop;
    if (dragged.rect.top >= maxTop)
        dragged.rect.top = maxTop - splitterWidth;
}

// The pane after the bar keeps its far edge where it was.
void SplitterLayout::releaseRowBar(int index)
{
    Bar& dragged = bars[index];
    clampLeft(dragged);
    const float left = dragged.rect.left;
    // The pane before reaches the bar. E.g. the next pane at 106, width 150, ends at 256; a bar
    // released at 120 with width 4 gives it left 124 and width 132, still ending at 256.
    if (Pane* before = P(index + 1))
        before->rect.width = std::fabs(left - before->rect.left);
    if (Pane* after = P(index + 2)) {
        const float width = after->rect.left + after->rect.width - left - splitterWidth;
        if (width >= 0)
            after->rect.width = width;
        after->rect.left = left + splitterWidth;
    }
}

void SplitterLayout::releaseStackBar(int index)
{
    Bar& dragged = bars[index];
    clampTop(dragged);
    const float top = dragged.rect.top;
    if (Pane* above = P(index + 1))
        above->rect.height = std::fabs(top - above->rect.top);
    if (Pane* below = P(index + 2)) {
        const float height = below->rect.top + below->rect.height - top - splitterWidth;
        if (height >= 0)
            below->rect.height = height;
        below->rect.top = top + splitterWidth;
    }
}

// The right-hand column moves with the bar and keeps its Tops and heights. It ends at the outer
// width less 2B plus S, which the next layout puts back on the margin.
void SplitterLayout::releaseColumnBar(int index, float outerWidth)
{
    Bar& dragged = bars[index];
    clampLeft(dragged);
    const float left = dragged.rect.left;
    // The column's first pane is 2 beside one pane and 3 beside two stacked panes.
    int first = 2;
    if (Pane* p = P(1))
        p->rect.width = std::fabs(left - p->rect.left);
    if (index == 1) {
        if (Pane* p = P(2))
            p->rect.width = std::fabs(left - p->rect.left);
        // Bar 0, between the two left panes, is resized to reach the column bar.
        bars[0].rect.width = std::fabs(bars[0].rect.left - left);
        first = 3;
    }
    const float columnLeft = left + splitterWidth;
    const float columnWidth = outerWidth - left - borderWidth - borderWidth;
    for (int i = first; i <= paneCount(); ++i) {
        if (Pane* p = P(i)) {
            p->rect.left = columnLeft;
            // A negative width leaves each pane's and bar's old width.
            if (columnWidth >= 0)
                p->rect.width = columnWidth;
        }
        // The bar after each column pane moves with it.
        if (Bar* b = bar(i - 1)) {
            b->rect.left = columnLeft;
            if (columnWidth >= 0)
                b->rect.width = columnWidth;
        }
    }
}

bool SplitterLayout::release(int index, float outerWidth)
{
    // Without a press nothing happens; otherwise the drag ends even when index has no bar.
    if (!dragging)
        return false;
    if (Bar* b = bar(index)) {
        b->pressed = false;
        switch (splitMode) {
        case SideBySide:
            releaseRowBar(index);
            break;
        case Stacked:
            releaseStackBar(index);
            break;
        case PaneAndColumn:
        case TwoColumns:
            if (index == columnBar())
                releaseColumnBar(index, outerWidth);
            else
                releaseStackBar(index);
            break;
        default:
            break;
        }
    }
    dragging = false;
    return true;
}

} // namespace quillby
