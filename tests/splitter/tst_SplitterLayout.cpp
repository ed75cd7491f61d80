/*
 * Drives SplitterLayout as plain data, without widgets: each case sets splitMode, borderWidth and
 * splitterWidth, calls layOut on children given as rectangles with a visible flag, and compares
 * the resulting panes and bars. Modes 0 to 3 are tested as side by side, stacked, a pane beside a
 * column, and two columns; other modes leave children where they are. Drag cases lay out first,
 * then call press, one move per pointer position, and release on one bar, checking the bar while
 * held and the panes and bars afterwards. Every size shares the unit of InnerWidth and
 * InnerHeight.
 */
#include "splitter/SplitterLayout.h"

#include <QTest>

#include <optional>
#include <vector>

using quillby::SplitterLayout;
using Rect = SplitterLayout::Rect;
using Child = SplitterLayout::Child;
using Pointer = SplitterLayout::Pointer;

namespace quillby {

// Lets QCOMPARE print two Rects that differ; QtTest finds this overload by argument-dependent
// lookup in Rect's namespace and frees the string QTest::toString returns.
char* toString(const SplitterLayout::Rect& r)
{
    return QTest::toString(
        QStringLiteral("(left %1, top %2, width %3, height %4)").arg(r.left).arg(r.top).arg(r.width).arg(r.height));
}

} // namespace quillby

namespace {

// Every case lays out in a control 9,000 by 6,000 twips.
constexpr float InnerWidth = 9000;
constexpr float InnerHeight = 6000;

// A visible child with its rectangle given as left, top, width and height; hidden below builds the
// same with the flag off.
Child shown(float left, float top, float width, float height)
{
    return {{left, top, width, height}, true};
}

Child hidden(float left, float top, float width, float height)
{
    return {{left, top, width, height}, false};
}

// One layOut case; mode, border and bar default to side by side with margins of 60 and bars 45
// wide.
struct LayoutCase
{
    qint32 mode = 0;
    qint16 border = 60;
    qint16 bar = 45;
    std::vector<Child> children = {};
    // What layOut returns; the cases expect false when no child is shown.
    bool found = true;
    std::vector<int> order = {};      // the child of each pane
    std::vector<Rect> panes = {};     // where each pane ends up
    std::size_t barCount = 0;         // bars that exist afterwards
    std::vector<Rect> shownBars = {}; // bars 0, 1, ... that are shown; every later bar is hidden
};

struct DragCase
{
    qint32 mode = 0;
    std::vector<Child> children = {};
    int index = 0;
    Qt::MouseButton button = Qt::LeftButton;
    std::vector<QPointF> pointer = {}; // positions in the control, one move each
    std::optional<Rect> held = {};     // where the bar is before the release
    // What release returns; false for the right and middle buttons, which never start a drag.
    bool ended = true;
    std::vector<Rect> panes = {};
    std::vector<Rect> bars = {}; // bars 0, 1, ... after the release
};

// Three panes side by side: A 3000 wide, bar 0 at 3060, B 2000 wide, bar 1 at 5105, C to the margin.
std::vector<Child> threeSideBySide()
{
    // Laid out with the defaults, C runs from 5150 to the right margin at 8940, 3790 wide.
    return {shown(0, 0, 3000, 100), shown(4000, 0, 2000, 100), shown(7000, 0, 1000, 100)};
}

// One pane on the left 2500 wide, then a column at 2605 holding panes 1200 and 900 high.
std::vector<Child> paneAndColumn()
{
    // Sorting by left puts child 1 beside the column; the column's children go by top, child 2 at
    // 100 above child 0 at 3000.
    return {shown(4000, 3000, 1000, 900), shown(0, 0, 2500, 100), shown(4000, 100, 1000, 1200)};
}

// A left column 2000 wide (900 high above the rest), a right column at 2105 (700 high above the rest).
std::vector<Child> twoColumns()
{
    // Children 0 and 1 share left 0 and form the left column with child 0's width, the upper
    // one's; children 3 and 2, by top, form the right column.
    return {shown(0, 0, 2000, 900), shown(0, 1500, 2500, 100), shown(5000, 2000, 100, 1000),
            shown(5000, 500, 100, 700)};
}

} // namespace

// Registered so the case structs and Pointer can serve as test data columns.
Q_DECLARE_METATYPE(LayoutCase)
Q_DECLARE_METATYPE(DragCase)
Q_DECLARE_METATYPE(Pointer)

class tst_SplitterLayout : public QObject
{
    Q_OBJECT

private slots:
    void layOut_data();
    void layOut();
    void pointers_data();
    void pointers();
    void barsAreMadeOnce();
    void drag_data();
    void drag();
};

void tst_SplitterLayout::layOut_data()
{
    QTest::addColumn<LayoutCase>("c");

    // With no children layOut still leaves one bar; with only hidden children it makes one bar per
    // child and places nothing.
    QTest::newRow("no children") << LayoutCase{.children = {}, .found = false, .barCount = 1};
    QTest::newRow("all children hidden") << LayoutCase{
        .children = {hidden(0, 0, 100, 100), hidden(200, 0, 100, 100), hidden(400, 0, 100, 100)},
        .found = false,
        .barCount = 3};

    // A lone shown child fills the area inside the margins: 9000 - 2 * 60 = 8880 wide and 6000 - 2
    // * 60 = 5880 high.
    QTest::newRow("side by side, one child fills the margins") << LayoutCase{
        .children = {shown(300, 200, 1000, 500)}, .order = {0}, .panes = {{60, 60, 8880, 5880}}, .barCount = 1};
    QTest::newRow("stacked, one child fills the margins") << LayoutCase{.mode = 1,
                                                                        .children = {shown(300, 200, 1000, 500)},
                                                                        .order = {0},
                                                                        .panes = {{60, 60, 8880, 5880}},
                                                                        .barCount = 1};
    // In modes 2 and 3 a lone child keeps its own width, 2000, but takes the full inner height.
    QTest::newRow("pane and column, one child keeps its width") << LayoutCase{.mode = 2,
                                                                              .children = {shown(500, 300, 2000, 400)},
                                                                              .order = {0},
                                                                              .panes = {{60, 60, 2000, 5880}},
                                                                              .barCount = 1};
    QTest::newRow("two columns, one child keeps its width") << LayoutCase{.mode = 3,
                                                                          .children = {shown(500, 300, 2000, 400)},
                                                                          .order = {0},
                                                                          .panes = {{60, 60, 2000, 5880}},
                                                                          .barCount = 1};

    // Widths are kept except the last: 60 + 2000 puts bar 0 at 2060, the next pane at 2105 after
    // the 45-wide bar, bar 1 at 3105, and the last pane from 3150 to 8940, 5790 wide.
    QTest::newRow("side by side, ordered by left")
        << LayoutCase{.children = {shown(5000, 0, 1500, 300), shown(100, 0, 2000, 300), shown(3000, 0, 1000, 300)},
                      .order = {1, 2, 0},
                      .panes = {{60, 60, 2000, 5880}, {2105, 60, 1000, 5880}, {3150, 60, 5790, 5880}},
                      .barCount = 3,
                      .shownBars = {{2060, 60, 45, 5880}, {3105, 60, 45, 5880}}};
    // Children with equal left keep their given order.
    QTest::newRow("side by side, equal left keeps the container's order")
        << LayoutCase{.children = {shown(100, 0, 1000, 300), shown(100, 0, 2000, 300)},
                      .order = {0, 1},
                      .panes = {{60, 60, 1000, 5880}, {1105, 60, 7835, 5880}},
                      .barCount = 2,
                      .shownBars = {{1060, 60, 45, 5880}}};
    // The hidden child takes no pane; bars 1 and 2 stay hidden and only bar 0, between the two
    // panes, shows.
    QTest::newRow("side by side, hidden child skipped but given a bar")
        << LayoutCase{.children = {shown(0, 0, 1000, 300), hidden(2000, 0, 500, 300), shown(3000, 0, 500, 300)},
                      .order = {0, 2},
                      .panes = {{60, 60, 1000, 5880}, {1105, 60, 7835, 5880}},
                      .barCount = 3,
                      .shownBars = {{1060, 60, 45, 5880}}};
    QTest::newRow("side by side, tree view shown beside the client")
        << LayoutCase{.children = {shown(0, 0, 3000, 100), shown(100, 0, 5000, 100)},
                      .order = {0, 1},
                      .panes = {{60, 60, 3000, 5880}, {3105, 60, 5835, 5880}},
                      .barCount = 2,
                      .shownBars = {{3060, 60, 45, 5880}}};
    // Pane 0 reaches 9010, past the 8940 margin, so the last pane cannot fill the rest and keeps
    // its 4000 width, reaching beyond the control.
    QTest::newRow("side by side, no room left keeps the last width")
        << LayoutCase{.children = {shown(0, 0, 8950, 100), shown(6000, 0, 4000, 100)},
                      .order = {0, 1},
                      .panes = {{60, 60, 8950, 5880}, {9055, 60, 4000, 5880}},
                      .barCount = 2,
                      .shownBars = {{9010, 60, 45, 5880}}};
    // Margins of 20000 leave no room in a 9000 control, so the child keeps its own rectangle and
    // its bar stays hidden.
    QTest::newRow("side by side, margins too wide to double") << LayoutCase{.border = 20000,
                                                                            .children = {shown(100, 100, 500, 500)},
                                                                            .order = {0},
                                                                            .panes = {{100, 100, 500, 500}},
                                                                            .barCount = 1};

    // Stacking works like side by side on the vertical axis: tops 10, 900 and 2000 order the
    // children, and the last pane stretches from 1350 to 5940, 4590 high.
    QTest::newRow("stacked, ordered by top")
        << LayoutCase{.mode = 1,
                      .children = {shown(0, 2000, 100, 800), shown(0, 10, 100, 500), shown(0, 900, 100, 700)},
                      .order = {1, 2, 0},
                      .panes = {{60, 60, 8880, 500}, {60, 605, 8880, 700}, {60, 1350, 8880, 4590}},
                      .barCount = 3,
                      .shownBars = {{60, 560, 8880, 45}, {60, 1305, 8880, 45}}};
    QTest::newRow("stacked, no room left keeps the last height")
        << LayoutCase{.mode = 1,
                      .children = {shown(0, 0, 100, 5900), shown(0, 100, 100, 700)},
                      .order = {0, 1},
                      .panes = {{60, 60, 8880, 5900}, {60, 6005, 8880, 700}},
                      .barCount = 2,
                      .shownBars = {{60, 5960, 8880, 45}}};
    // With a zero border the first pane starts at 0, bar 0 follows right after it at 300, and the
    // last pane reaches the full height: 2435 + 3565 = 6000.
    QTest::newRow("stacked without margins, as the client")
        << LayoutCase{.mode = 1,
                      .border = 0,
                      .children = {shown(0, 0, 100, 300), shown(0, 400, 100, 1000), shown(0, 1500, 100, 1000),
                                   shown(0, 2600, 100, 1000)},
                      .order = {0, 1, 2, 3},
                      .panes = {{0, 0, 9000, 300}, {0, 345, 9000, 1000}, {0, 1390, 9000, 1000}, {0, 2435, 9000, 3565}},
                      .barCount = 4,
                      .shownBars = {{0, 300, 9000, 45}, {0, 1345, 9000, 45}, {0, 2390, 9000, 45}}};

    // The left pane spans the full height; the column starts after bar 0 at 2605 with the
    // remaining 6335 width, and bar 1 crosses it under its 1200-high first pane.
    QTest::newRow("pane and column") << LayoutCase{
        .mode = 2,
        .children = paneAndColumn(),
        .order = {1, 2, 0},
        .panes = {{60, 60, 2500, 5880}, {2605, 60, 6335, 1200}, {2605, 1305, 6335, 4635}},
        .barCount = 3,
        .shownBars = {{2560, 60, 45, 5880}, {2605, 1260, 6335, 45}}};
    // Column heights are kept like side-by-side widths: 60 + 5900 puts bar 1 at 5960 and the last
    // pane at 6005, keeping its 800 height.
    QTest::newRow("pane and column, column too tall keeps the last height")
        << LayoutCase{.mode = 2,
                      .children = {shown(0, 0, 1000, 100), shown(2000, 0, 100, 5900), shown(2000, 6000, 100, 800)},
                      .order = {0, 1, 2},
                      .panes = {{60, 60, 1000, 5880}, {1105, 60, 7835, 5900}, {1105, 6005, 7835, 800}},
                      .barCount = 3,
                      .shownBars = {{1060, 60, 45, 5880}, {1105, 5960, 7835, 45}}};

    // The lower left pane of a longer list ends S below the bottom margin line IH - 2B.
    QTest::newRow("two columns") << LayoutCase{
        .mode = 3,
        .children = twoColumns(),
        .order = {0, 1, 3, 2},
        .panes = {{60, 60, 2000, 900}, {60, 1005, 2000, 4920}, {2105, 60, 6835, 700}, {2105, 805, 6835, 5135}},
        .barCount = 4,
        .shownBars = {{60, 960, 2000, 45}, {2060, 60, 45, 5880}, {2105, 760, 6835, 45}}};
    // Only the left column forms: it takes the upper child's width 2000, and its lower pane ends
    // at 5940, unlike the four-child case above.
    QTest::newRow("two columns, two children stack on the left, upper first")
        << LayoutCase{.mode = 3,
                      .children = {shown(0, 2000, 3000, 700), shown(0, 100, 2000, 900)},
                      .order = {1, 0},
                      .panes = {{60, 60, 2000, 900}, {60, 1005, 2000, 4935}},
                      .barCount = 2,
                      .shownBars = {{60, 960, 2000, 45}}};

    // An unknown mode leaves each pane at its child's rectangle; bar 0 is shown with an empty
    // rectangle and bar 1 stays hidden.
    QTest::newRow("unknown mode moves nothing but shows the bars")
        << LayoutCase{.mode = 4,
                      .children = {shown(100, 100, 500, 500), shown(50, 50, 300, 300)},
                      .order = {0, 1},
                      .panes = {{100, 100, 500, 500}, {50, 50, 300, 300}},
                      .barCount = 2,
                      .shownBars = {{0, 0, 0, 0}}};
}

void tst_SplitterLayout::layOut()
{
    QFETCH(LayoutCase, c);
    SplitterLayout layout;
    layout.splitMode = c.mode;
    layout.borderWidth = c.border;
    layout.splitterWidth = c.bar;

    QCOMPARE(layout.layOut(c.children, InnerWidth, InnerHeight), c.found);

    // barsCreated is set only when there are children, although an empty list still yields one
    // bar.
    QCOMPARE(layout.barsCreated, !c.children.empty());
    QCOMPARE(layout.bars.size(), c.barCount);
    QCOMPARE(layout.panes.size(), c.panes.size());
    for (std::size_t i = 0; i < c.panes.size(); ++i) {
        QCOMPARE(layout.panes[i].child, c.order[i]);
        QCOMPARE(layout.panes[i].rect, c.panes[i]);
    }
    for (std::size_t k = 0; k < layout.bars.size(); ++k) {
        const bool expectShown = k < c.shownBars.size();
        QCOMPARE(layout.bars[k].visible, expectShown);
        if (expectShown)
            QCOMPARE(layout.bars[k].rect, c.shownBars[k]);
    }
}

void tst_SplitterLayout::pointers_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<Pointer>>("expected");

    // Modes 0 and 1 give every bar one pointer; in mode 2 only bar 0, beside the column, is
    // west-east, and in mode 3 only bar 1, between the columns.
    const Pointer we = Pointer::WestEast;
    const Pointer ns = Pointer::NorthSouth;
    QTest::newRow("side by side") << 0 << QList<Pointer>{we, we, we, we};
    QTest::newRow("stacked") << 1 << QList<Pointer>{ns, ns, ns, ns};
    QTest::newRow("pane and column") << 2 << QList<Pointer>{we, ns, ns, ns};
    QTest::newRow("two columns") << 3 << QList<Pointer>{ns, we, ns, ns};
    QTest::newRow("unknown mode") << 7 << QList<Pointer>(4, Pointer::Default);
}

void tst_SplitterLayout::pointers()
{
    QFETCH(int, mode);
    QFETCH(QList<Pointer>, expected);
    SplitterLayout layout;
    layout.splitMode = mode;
    // twoColumns has four children, so every mode yields four bars whose pointers are compared.
    layout.layOut(twoColumns(), InnerWidth, InnerHeight);
    QCOMPARE(layout.bars.size(), std::size_t(4));
    for (int k = 0; k < 4; ++k)
        QCOMPARE(layout.bars[k].pointer, expected[k]);
}

// A child that arrives after the first layout gets no bar: the gap before it stays empty.
void tst_SplitterLayout::barsAreMadeOnce()
{
    SplitterLayout layout;
    layout.splitterWidth = 45;
    QVERIFY(layout.layOut({shown(0, 0, 1000, 100), shown(2000, 0, 1000, 100)}, InnerWidth, InnerHeight));
    QCOMPARE(layout.bars.size(), std::size_t(2));

    const std::vector<Child> more = {shown(0, 0, 1000, 100), shown(2000, 0, 1000, 100), shown(4000, 0, 1000, 100)};
    // The two bars stay two: panes at 60 and 1105, each 1000 wide, put bar 0 at 1060 and bar 1 at
    // 2105, and the third pane runs from 2150 to 8940, 6790 wide.
    QVERIFY(layout.layOut(more, InnerWidth, InnerHeight));
    QCOMPARE(layout.bars.size(), std::size_t(2));
    const Rect last{2150, 60, 6790, 5880};
    QCOMPARE(layout.panes[2].rect, last);
    QVERIFY(layout.bars[0].visible);
    QVERIFY(layout.bars[1].visible);
    const Rect second{2105, 60, 45, 5880};
    QCOMPARE(layout.bars[1].rect, second);
}

void tst_SplitterLayout::drag_data()
{
    // Each move shifts the bar by the pointer's offset from its edge less 22, centring it on the
    // pointer: from 3060 a pointer at 1000 puts it at 978, then one at 10 puts it at -12, and
    // release clamps it to 260, 200 past the left margin.
    QTest::addColumn<DragCase>("c");

    // Bar 0 of three panes side by side may stand from 260 to 4860 (3105 + 2000 - 200 - 45).
    QTest::newRow("side by side, far left leaves 200")
        << DragCase{.children = threeSideBySide(),
                    .pointer = {{1000, 3000}, {10, 9999}},
                    .held = Rect{-12, 60, 45, 5880},
                    .panes = {{60, 60, 200, 5880}, {305, 60, 4800, 5880}, {5150, 60, 3790, 5880}},
                    .bars = {{260, 60, 45, 5880}, {5105, 60, 45, 5880}}};
    // Past the upper limit the bar ends 45 short of it: 4860 - 45 = 4815, leaving A 4755 wide and
    // B 245.
    QTest::newRow("side by side, far right stops S short of the limit")
        << DragCase{.children = threeSideBySide(),
                    .pointer = {{8900, 100}},
                    .held = Rect{8878, 60, 45, 5880},
                    .panes = {{60, 60, 4755, 5880}, {4860, 60, 245, 5880}, {5150, 60, 3790, 5880}},
                    .bars = {{4815, 60, 45, 5880}}};
    // Within the limits the bar stays where dropped: a pointer at 4872 holds it at 4850, and B
    // shrinks to 5105 - 4895 = 210.
    QTest::newRow("side by side, just short of the limit")
        << DragCase{.children = threeSideBySide(),
                    .pointer = {{4872, 100}},
                    .panes = {{60, 60, 4790, 5880}, {4895, 60, 210, 5880}, {5150, 60, 3790, 5880}},
                    .bars = {{4850, 60, 45, 5880}}};
    // Without a move the bar keeps its place and every pane its rectangle.
    QTest::newRow("side by side, press and release without moving")
        << DragCase{.children = threeSideBySide(),
                    .panes = {{60, 60, 3000, 5880}, {3105, 60, 2000, 5880}, {5150, 60, 3790, 5880}},
                    .bars = {{3060, 60, 45, 5880}}};
    // A pointer 22 right of the bar's edge is already at its middle, so the bar does not move; the
    // y position does not count for an upright bar.
    QTest::newRow("side by side, pointer at the bar's middle")
        << DragCase{.children = threeSideBySide(),
                    .pointer = {{3082, 4000}, {3082, 10}},
                    .held = Rect{3060, 60, 45, 5880},
                    .panes = {{60, 60, 3000, 5880}, {3105, 60, 2000, 5880}, {5150, 60, 3790, 5880}},
                    .bars = {{3060, 60, 45, 5880}}};
    // Limits 260 and 210 cross: the second test wins and the bar ends at 165, left of its pane.
    QTest::newRow("side by side, panes narrower than the limits")
        << DragCase{.children = {shown(0, 0, 150, 100), shown(1000, 0, 200, 100), shown(2000, 0, 1000, 100)},
                    .panes = {{60, 60, 105, 5880}, {210, 60, 245, 5880}, {500, 60, 8440, 5880}},
                    .bars = {{165, 60, 45, 5880}}};
    // A right-button press starts no drag: moves leave the bar at 3060 and release returns false.
    QTest::newRow("side by side, right button")
        << DragCase{.children = threeSideBySide(),
                    .button = Qt::RightButton,
                    .pointer = {{10, 100}},
                    .held = Rect{3060, 60, 45, 5880},
                    .ended = false,
                    .panes = {{60, 60, 3000, 5880}, {3105, 60, 2000, 5880}, {5150, 60, 3790, 5880}},
                    .bars = {{3060, 60, 45, 5880}}};
    // The middle button behaves the same, even after a move far to the right.
    QTest::newRow("side by side, middle button")
        << DragCase{.children = threeSideBySide(),
                    .button = Qt::MiddleButton,
                    .pointer = {{8000, 100}},
                    .ended = false,
                    .panes = {{60, 60, 3000, 5880}, {3105, 60, 2000, 5880}, {5150, 60, 3790, 5880}},
                    .bars = {{3060, 60, 45, 5880}}};

    // Bar 1 of the stack may stand from 1305 to 5695.
    const std::vector<Child> stack = {shown(0, 0, 100, 1000), shown(0, 2000, 100, 1500), shown(0, 4000, 100, 500)};
    // The stack lays out with bar 1 at 2605, between pane 1 from 1105 (1500 high) and pane 2 from
    // 2650 to 5940; its limits are 1105 + 200 and 5940 - 200 - 45, and a pointer at y 0 holds it
    // at -22.
    QTest::newRow("stacked, far up leaves 200")
        << DragCase{.mode = 1,
                    .children = stack,
                    .index = 1,
                    .pointer = {{4000, 0}},
                    .held = Rect{60, -22, 8880, 45},
                    .panes = {{60, 60, 8880, 1000}, {60, 1105, 8880, 200}, {60, 1350, 8880, 4590}},
                    .bars = {{60, 1060, 8880, 45}, {60, 1305, 8880, 45}}};
    // The pointer holds the bar at 5968, past 5695, so it ends at 5650, leaving pane 1 4545 high
    // and pane 2 245.
    QTest::newRow("stacked, far down stops S short of the limit")
        << DragCase{.mode = 1,
                    .children = stack,
                    .index = 1,
                    .pointer = {{4000, 5990}},
                    .panes = {{60, 60, 8880, 1000}, {60, 1105, 8880, 4545}, {60, 5695, 8880, 245}},
                    .bars = {{60, 1060, 8880, 45}, {60, 5650, 8880, 45}}};

    // The column follows its bar and ends at the outer width less 2B plus S.
    QTest::newRow("pane and column, column bar")
        << DragCase{.mode = 2,
                    .children = paneAndColumn(),
                    .pointer = {{4022, 5000}},
                    .held = Rect{4000, 60, 45, 5880},
                    .panes = {{60, 60, 3940, 5880}, {4045, 60, 4880, 1200}, {4045, 1305, 4880, 4635}},
                    .bars = {{4000, 60, 45, 5880}, {4045, 1260, 4880, 45}, {4045, 2205, 4880, 45}}};
    // A pointer at 8990 holds the column bar at 8968, which ends at 8695; the column, now 185
    // wide, still ends at 8925.
    QTest::newRow("pane and column, column bar far right")
        << DragCase{.mode = 2,
                    .children = paneAndColumn(),
                    .pointer = {{8990, 100}},
                    .panes = {{60, 60, 8635, 5880}, {8740, 60, 185, 1200}, {8740, 1305, 185, 4635}},
                    .bars = {{8695, 60, 45, 5880}, {8740, 1260, 185, 45}, {8740, 2205, 185, 45}}};
    // Bar 1 is horizontal, so only the pointer's y counts: 3022 holds it at 3000, and the panes
    // above and below split the column at that height.
    QTest::newRow("pane and column, bar in the column keeps to it")
        << DragCase{.mode = 2,
                    .children = paneAndColumn(),
                    .index = 1,
                    .pointer = {{100, 3022}},
                    .held = Rect{2605, 3000, 6335, 45},
                    .panes = {{60, 60, 2500, 5880}, {2605, 60, 6335, 2940}, {2605, 3045, 6335, 2895}},
                    .bars = {{2560, 60, 45, 5880}, {2605, 3000, 6335, 45}}};

    // In mode 3 bar 1 is the column bar: dropping it at 3000 widens both left panes to 2940, and
    // the right column starts at 3045 and ends at 8925, as in mode 2.
    QTest::newRow("two columns, column bar") << DragCase{
        .mode = 3,
        .children = twoColumns(),
        .index = 1,
        .pointer = {{3022, 100}},
        .panes = {{60, 60, 2940, 900}, {60, 1005, 2940, 4920}, {3045, 60, 5880, 700}, {3045, 805, 5880, 5135}},
        .bars = {{60, 960, 2940, 45}, {3000, 60, 45, 5880}, {3045, 760, 5880, 45}, {3045, 1805, 5880, 45}}};
    // Far left clamps bar 1 to 260, 200 past the left margin, leaving the left column 200 wide.
    QTest::newRow("two columns, column bar far left")
        << DragCase{.mode = 3,
                    .children = twoColumns(),
                    .index = 1,
                    .pointer = {{0, 100}},
                    .panes = {{60, 60, 200, 900}, {60, 1005, 200, 4920}, {305, 60, 8620, 700}, {305, 805, 8620, 5135}},
                    .bars = {{60, 960, 200, 45}, {260, 60, 45, 5880}}};
    // Bar 0 lies in the left column, so dropping it at 2000 moves only the left panes; the lower
    // one still ends at 5925, 45 below the bottom margin line.
    QTest::newRow("two columns, upper left bar") << DragCase{
        .mode = 3,
        .children = twoColumns(),
        .pointer = {{5000, 2022}},
        .held = Rect{60, 2000, 2000, 45},
        .panes = {{60, 60, 2000, 1940}, {60, 2045, 2000, 3880}, {2105, 60, 6835, 700}, {2105, 805, 6835, 5135}},
        .bars = {{60, 2000, 2000, 45}}};

    // An unknown mode still lets the left button press and release, which returns true, but the
    // bar keeps its empty rectangle and no pane moves.
    QTest::newRow("unknown mode ends the drag and moves nothing")
        << DragCase{.mode = 9,
                    .children = {shown(100, 100, 500, 500), shown(50, 50, 300, 300)},
                    .pointer = {{3000, 3000}},
                    .held = Rect{0, 0, 0, 0},
                    .panes = {{100, 100, 500, 500}, {50, 50, 300, 300}},
                    .bars = {{0, 0, 0, 0}}};
}

void tst_SplitterLayout::drag()
{
    QFETCH(DragCase, c);
    SplitterLayout layout;
    layout.splitMode = c.mode;
    layout.splitterWidth = 45;
    QVERIFY(layout.layOut(c.children, InnerWidth, InnerHeight));

    // Only the left button starts a drag and marks the bar pressed.
    layout.press(c.index, c.button, InnerWidth);
    const bool left = c.button == Qt::LeftButton;
    QCOMPARE(layout.dragging, left);
    QCOMPARE(layout.bars[c.index].pressed, left);

    for (const QPointF& at : c.pointer) {
        // move takes offsets from the bar's current left and top, so each pointer position is
        // turned into an offset from where the previous move left the bar.
        const Rect& bar = layout.bars[c.index].rect;
        layout.move(c.index, static_cast<float>(at.x()) - bar.left, static_cast<float>(at.y()) - bar.top);
    }
    if (c.held)
        QCOMPARE(layout.bars[c.index].rect, *c.held);

    // Whatever the button, release must clear both dragging and the bar's pressed flag.
    QCOMPARE(layout.release(c.index, InnerWidth), c.ended);
    QVERIFY(!layout.dragging);
    QVERIFY(!layout.bars[c.index].pressed);
    QCOMPARE(layout.panes.size(), c.panes.size());
    for (std::size_t i = 0; i < c.panes.size(); ++i)
        QCOMPARE(layout.panes[i].rect, c.panes[i]);
    // Only as many bars as the case lists are compared; later bars are not checked.
    for (std::size_t k = 0; k < c.bars.size(); ++k)
        QCOMPARE(layout.bars[k].rect, c.bars[k]);
}

QTEST_APPLESS_MAIN(tst_SplitterLayout)
#include "tst_SplitterLayout.moc"
