/*
 * Tests xSplitter's fixed settings, the reading and writing of its stored layout, and how it
 * places child panes and SplitterBar bars. Helpers place children in twips through pixels(), and
 * build a window larger than any splitter in it. Mouse events go through the window's handle, so
 * the pressed bar keeps the mouse until release. Layout first runs on the first paint, so most
 * tests show the window, wait for exposure, then wait for BarsCreated before checking geometry.
 * SplitChange is counted with spies or lambdas to check when and how often a layout is reported.
 */
#include "app/Twips.h"
#include "app/WindowUpdateLock.h"
#include "splitter/SplitterBar.h"
#include "splitter/xSplitter.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

using quillby::Result;
using quillby::SplitterBar;
using quillby::xSplitter;
namespace Twips = quillby::Twips;
namespace WindowUpdateLock = quillby::WindowUpdateLock;

namespace {

// Where a widget placed at a rectangle in twips lands, in pixels.
QRect pixels(double left, double top, double width, double height)
{
    // Both edges are rounded on their own and the size is their difference, so touching rectangles
    // share an edge. For example, A's right edge at 60 + 3000 = 3060 twips is the same pixel as
    // the bar's left edge at 3060.
    const int x = Twips::toPixelsX(left);
    const int y = Twips::toPixelsY(top);
    return {x, y, Twips::toPixelsX(left + width) - x, Twips::toPixelsY(top + height) - y};
}

QWidget* childAt(QWidget* parent, double left, double top, double width, double height)
{
    // The parent owns the child through QWidget parenting, so no test deletes it except on
    // purpose.
    auto* child = new QWidget(parent);
    child->setGeometry(pixels(left, top, width, height));
    return child;
}

// The window is made larger than anything placed in it, so that the tests resize splitters
// directly rather than through the platform's window geometry.
std::unique_ptr<QWidget> makeWindow()
{
    auto window = std::make_unique<QWidget>();
    window->resize(pixels(0, 0, 15000, 9000).size());
    return window;
}

// A splitter of 9,000 by 6,000 twips at the window's top left corner with three children side
// by side: A 3,000 wide, B 1,500 wide, then C, and bars of 45 twips.
struct SideBySide
{
    // Members initialise in declaration order: the window exists before the splitter is parented
    // to it, and the children exist before the constructor body sizes the splitter.
    std::unique_ptr<QWidget> window = makeWindow();
    // Only SplitterWidth is given; the other fields keep the defaults that properties() checks,
    // 60, 60 and 0.
    xSplitter* splitter = new xSplitter({.SplitterWidth = 45}, window.get());
    QWidget* a = childAt(splitter, 0, 0, 3000, 300);
    QWidget* b = childAt(splitter, 4000, 0, 1500, 300);
    QWidget* c = childAt(splitter, 7000, 0, 750, 300);

    SideBySide() { splitter->setGeometry(pixels(0, 0, 9000, 6000)); }
};

// Mouse events through the window, as the platform sends them, so that the widget under the
// pointer at the press keeps the mouse until the release.
QPoint inWindow(QWidget* widget, QPoint position)
{
    return widget->mapTo(widget->window(), position);
}

void press(QWidget* widget, QPoint position, Qt::MouseButton button = Qt::LeftButton)
{
    // The press is mapped into window coordinates. release and moveTo take window coordinates
    // directly, because the pointer may leave the pressed widget.
    QTest::mousePress(widget->window()->windowHandle(), button, {}, inWindow(widget, position));
}

void moveTo(QWidget* window, QPoint position)
{
    QTest::mouseMove(window->windowHandle(), position);
}

void release(QWidget* window, QPoint position, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseRelease(window->windowHandle(), button, {}, position);
}

struct PaintCounter : QObject
{
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false lets every paint go on; the filter only counts.
        return false;
    }
};

} // namespace

class tst_xSplitter : public QObject
{
    Q_OBJECT

private slots:
    void properties();
    void storedLayout_data();
    void storedLayout();
    void storedLayoutWritesChangesOnly();
    void firstPaintLaysOut();
    void noChildrenWaitsForOne();
    void resizeLaysOutAgain();
    void windowLockedDuringLayoutNotDuringSignal();
    void dragBar();
    void otherButtonsDoNotDrag_data();
    void otherButtonsDoNotDrag();
    void dragAfterPaneWentAway();
    void nestedSplitters();
};

void tst_xSplitter::properties()
{
    const xSplitter plain;
    // A default splitter has 60-twip bars and borders and split mode 0.
    QCOMPARE(plain.SplitterWidth(), qint16(60));
    QCOMPARE(plain.BorderWidth(), qint16(60));
    QCOMPARE(plain.SplitMode(), 0);

    xSplitter client({.SplitterWidth = 45, .BorderWidth = 0, .SplitMode = 1});
    QCOMPARE(client.property("SplitterWidth").toInt(), 45);
    QCOMPARE(client.property("BorderWidth").toInt(), 0);
    QCOMPARE(client.property("SplitMode").toInt(), 1);

    // All three setters fail at run time with the same message.
    for (const Result& r : {client.setSplitterWidth(100), client.setBorderWidth(100), client.setSplitMode(2)}) {
        QVERIFY(!r.ok());
        QCOMPARE(r.error(), QStringLiteral("Set not supported at run time"));
    }
    QVERIFY(!client.setProperty("SplitMode", 2));
    const xSplitter::StoredLayout unchanged{.SplitterWidth = 45, .BorderWidth = 0, .SplitMode = 1};
    // After the failed setters and setProperty, the layout still holds the construction values.
    QCOMPARE(client.storedLayout(), unchanged);
    QCOMPARE(xSplitter::SetNotSupportedAtRunTime, 382);
}

void tst_xSplitter::storedLayout_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("splitterWidth");
    QTest::addColumn<int>("borderWidth");
    QTest::addColumn<int>("splitMode");

    // The layout passed in starts as 1, 2, 3, so this row shows that keys absent from the map are
    // reset to the defaults.
    QTest::newRow("nothing stored gives the defaults") << QVariantMap() << true << 60 << 60 << 0;
    // Names match whatever their case, and the string "0" is read as the number 0.
    QTest::newRow("names in any case") << QVariantMap{{QStringLiteral("splitterwidth"), 45},
                                                      {QStringLiteral("BORDERWIDTH"), QStringLiteral("0")},
                                                      {QStringLiteral("SplitMode"), 1}}
                                       << true << 45 << 0 << 1;
    // On failure nothing in the layout changes, which is why the expected values are the starting
    // 1, 2, 3.
    QTest::newRow("not a number") << QVariantMap{{QStringLiteral("SplitterWidth"), QStringLiteral("wide")}} << false
                                  << 1 << 2 << 3;
    // 40000 is above the largest qint16, 32767.
    QTest::newRow("beyond 16 bits") << QVariantMap{{QStringLiteral("BorderWidth"), 40000}} << false << 1 << 2 << 3;
}

void tst_xSplitter::storedLayout()
{
    QFETCH(QVariantMap, stored);
    QFETCH(bool, ok);
    QFETCH(int, splitterWidth);
    QFETCH(int, borderWidth);
    QFETCH(int, splitMode);

    xSplitter::StoredLayout layout{.SplitterWidth = 1, .BorderWidth = 2, .SplitMode = 3};
    const Result r = xSplitter::StoredLayout::read(stored, layout);
    QCOMPARE(r.ok(), ok);
    // The error text is empty exactly when the read succeeds.
    QCOMPARE(r.error().isEmpty(), ok);
    QCOMPARE(int(layout.SplitterWidth), splitterWidth);
    QCOMPARE(int(layout.BorderWidth), borderWidth);
    QCOMPARE(int(layout.SplitMode), splitMode);
}

void tst_xSplitter::storedLayoutWritesChangesOnly()
{
    // write emits only fields that differ from the defaults, so a default layout gives an empty
    // map.
    QCOMPARE(xSplitter::StoredLayout{}.write(), QVariantMap());
    QCOMPARE(xSplitter::StoredLayout{.SplitterWidth = 45}.write(),
             QVariantMap({{QStringLiteral("SplitterWidth"), 45}}));
    const QVariantMap client = xSplitter::StoredLayout{.SplitterWidth = 45, .BorderWidth = 0, .SplitMode = 1}.write();
    // BorderWidth 0 differs from the default 60, so it is written. QVariantMap sorts its keys,
    // hence the alphabetical order.
    QCOMPARE(client.keys(), QStringList({QStringLiteral("BorderWidth"), QStringLiteral("SplitMode"),
                                         QStringLiteral("SplitterWidth")}));

    xSplitter::StoredLayout back;
    // Reading the written map back restores all three fields.
    QVERIFY(xSplitter::StoredLayout::read(client, back).ok());
    const xSplitter::StoredLayout expected{.SplitterWidth = 45, .BorderWidth = 0, .SplitMode = 1};
    QCOMPARE(back, expected);
}

void tst_xSplitter::firstPaintLaysOut()
{
    SideBySide f;
    // With C hidden, only A and B take part, as Panes shows below.
    f.c->hide();
    QSignalSpy changes(f.splitter, &xSplitter::SplitChange);
    // Before the first paint there are no bars, yet SplitterCount already reports 1.
    QVERIFY(!f.splitter->BarsCreated());
    QCOMPARE(f.splitter->SplitterCount(), 1);

    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // QTRY waits because the layout happens inside a paint, not inside show().
    QTRY_VERIFY(f.splitter->BarsCreated());
    QCOMPARE(changes.count(), 1);

    QCOMPARE(f.splitter->PaneCount(), 2);
    QCOMPARE(f.splitter->Panes(), QList<QWidget*>({f.a, f.b}));
    // A keeps its own width inside the 60-twip border; the height is 6000 - 2 × 60 = 5880.
    QCOMPARE(f.a->geometry(), pixels(60, 60, 3000, 5880));
    // B starts after the bar at 60 + 3000 + 45 = 3105 and, as the last pane, takes the rest: 9000
    // - 60 - 3105 = 5835.
    QCOMPARE(f.b->geometry(), pixels(3105, 60, 5835, 5880));

    // One bar per child, and only the one between the two panes shows.
    QCOMPARE(f.splitter->SplitterCount(), 3);
    SplitterBar* bar = f.splitter->Splitter(0);
    QVERIFY(bar->isVisible());
    QVERIFY(!f.splitter->Splitter(1)->isVisible());
    QVERIFY(!f.splitter->Splitter(2)->isVisible());
    QCOMPARE(bar->geometry(), pixels(3060, 60, 45, 5880));
    // Side-by-side mode gives the bar a horizontal resize cursor.
    QCOMPARE(bar->cursor().shape(), Qt::SizeHorCursor);
    QCOMPARE(bar->colour(), f.window->palette().color(QPalette::Window));
    QCOMPARE(WindowUpdateLock::lockedWindow(), nullptr);

    // Later paints leave the panes alone.
    f.a->setGeometry(0, 0, 10, 10);
    // A forced repaint after the first layout neither moves A back nor raises SplitChange.
    f.splitter->repaint();
    QCOMPARE(f.a->geometry(), QRect(0, 0, 10, 10));
    QCOMPARE(changes.count(), 1);
}

void tst_xSplitter::noChildrenWaitsForOne()
{
    const std::unique_ptr<QWidget> window = makeWindow();
    auto* splitter = new xSplitter({.SplitMode = 1}, window.get());
    splitter->setGeometry(pixels(0, 0, 9000, 6000));
    QSignalSpy changes(splitter, &xSplitter::SplitChange);

    PaintCounter paints;
    // The filter sees every paint of the splitter, including those a failed layout might trigger.
    splitter->installEventFilter(&paints);

    // Each paint tries a layout; one that finds nothing must not bring another paint.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    QVERIFY2(paints.count <= 2, qPrintable(QStringLiteral("%1 paints").arg(paints.count)));
    QVERIFY(!splitter->BarsCreated());
    QCOMPARE(changes.count(), 0);

    // ResizeControls with no children creates no bars, raises nothing and leaves no window locked.
    splitter->ResizeControls();
    QVERIFY(!splitter->BarsCreated());
    QCOMPARE(changes.count(), 0);
    QCOMPARE(WindowUpdateLock::lockedWindow(), nullptr);

    QWidget* only = childAt(splitter, 500, 500, 1000, 1000);
    only->show();
    splitter->update();
    QTRY_VERIFY(splitter->BarsCreated());
    QCOMPARE(changes.count(), 1);
    // A sole pane fills the inside of the borders: 9000 - 120 = 8880 wide, 6000 - 120 = 5880 high.
    QCOMPARE(only->geometry(), pixels(60, 60, 8880, 5880));
    QCOMPARE(splitter->SplitterCount(), 1);
    // Its one bar stays hidden because no pane follows it.
    QVERIFY(!splitter->Splitter(0)->isVisible());
    // Split mode 1 stacks panes, so the bar takes a vertical resize cursor.
    QCOMPARE(splitter->Splitter(0)->cursor().shape(), Qt::SizeVerCursor);
}

void tst_xSplitter::resizeLaysOutAgain()
{
    SideBySide f;
    QSignalSpy changes(f.splitter, &xSplitter::SplitChange);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QTRY_COMPARE(changes.count(), 1);

    // setGeometry lays out at once, since the count is already 2 without waiting for events.
    f.splitter->setGeometry(pixels(0, 0, 12000, 4500));
    QCOMPARE(changes.count(), 2);
    // The new height inside the borders is 4500 - 120 = 4380.
    QCOMPARE(f.a->geometry(), pixels(60, 60, 3000, 4380));
    // B keeps the 1500 it was given; the last pane, C, starts at 3105 + 1500 + 45 = 4650 and takes
    // 12000 - 60 - 4650 = 7290.
    QCOMPARE(f.b->geometry(), pixels(3105, 60, 1500, 4380));
    QCOMPARE(f.c->geometry(), pixels(4650, 60, 7290, 4380));

    // Laying out again and again leaves everything where it is.
    for (int i = 0; i < 3; ++i)
        f.splitter->ResizeControls();
    // Each ResizeControls raises SplitChange even when nothing moves: 2 + 3 = 5.
    QCOMPARE(changes.count(), 5);
    QCOMPARE(f.b->geometry(), pixels(3105, 60, 1500, 4380));
    QCOMPARE(f.splitter->Splitter(1)->geometry(), pixels(4605, 60, 45, 4380));
}

// The layout raises SplitChange inside its window lock; a drag raises it after unlocking.
void tst_xSplitter::windowLockedDuringLayoutNotDuringSignal()
{
    SideBySide f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QTRY_VERIFY(f.splitter->BarsCreated());

    QList<QWidget*> lockedAtSignal;
    connect(f.splitter, &xSplitter::SplitChange, this,
            [&lockedAtSignal] { lockedAtSignal.append(WindowUpdateLock::lockedWindow()); });

    f.splitter->ResizeControls();
    // The lambda records which window is locked when the signal fires; here it is the top-level
    // window.
    QCOMPARE(lockedAtSignal, QList<QWidget*>({f.window.get()}));
    QCOMPARE(WindowUpdateLock::lockedWindow(), nullptr);
    QVERIFY(f.window->updatesEnabled());

    SplitterBar* bar = f.splitter->Splitter(0);
    press(bar, QPoint(1, 10));
    // A press and release in place on the bar still completes a drag.
    release(f.window.get(), inWindow(bar, QPoint(1, 10)));
    QCOMPARE(lockedAtSignal, QList<QWidget*>({f.window.get(), nullptr}));
    QCOMPARE(WindowUpdateLock::lockedWindow(), nullptr);
    QVERIFY(f.window->updatesEnabled());
}

// The bar follows the pointer anywhere, even off itself, and only the release clamps it.
void tst_xSplitter::dragBar()
{
    SideBySide f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QTRY_VERIFY(f.splitter->BarsCreated());
    QSignalSpy changes(f.splitter, &xSplitter::SplitChange);
    const QRect farPane = f.c->geometry();

    SplitterBar* bar = f.splitter->Splitter(0);
    press(bar, QPoint(1, 100));
    // A left press starts the drag and turns the bar grey.
    QVERIFY(f.splitter->Dragging());
    QCOMPARE(bar->colour(), QColor(0x80, 0x80, 0x80));

    // Off the bar, into the margin left of pane A: the bar's middle goes there.
    const QPoint overMargin(1, 50);
    // The splitter sits at the window's origin, so this point is also in splitter coordinates.
    moveTo(f.window.get(), overMargin);
    QCOMPARE(bar->x(), 0);
    // The bar moves at once, but SplitChange waits for the release.
    QCOMPARE(changes.count(), 0);

    release(f.window.get(), overMargin);
    QVERIFY(!f.splitter->Dragging());
    QCOMPARE(changes.count(), 1);
    QCOMPARE(bar->colour(), f.splitter->backColour());
    // The release clamps the bar to A's lower limit: left border 60 plus 200 = 260.
    QCOMPARE(bar->geometry(), pixels(260, 60, 45, 5880));
    QCOMPARE(f.a->geometry(), pixels(60, 60, 200, 5880));
    // B's right edge stays at 3105 + 1500 = 4605, so B grows to 4605 - 305 = 4300. Only the two
    // panes beside the bar change.
    QCOMPARE(f.b->geometry(), pixels(305, 60, 4300, 5880));
    QCOMPARE(f.c->geometry(), farPane);

    // Far right stops the bar S short of B's limit, 4360, so B keeps 200 + S.
    const QPoint farRight(f.splitter->width() - 1, 50);
    press(bar, QPoint(1, 100));
    moveTo(f.window.get(), farRight);
    release(f.window.get(), farRight);
    QCOMPARE(changes.count(), 2);
    // B's right edge 4605, less 200 and less S, gives the limit 4360; the bar ends at 4360 - 45 =
    // 4315, and A is 4315 - 60 = 4255.
    QCOMPARE(bar->geometry(), pixels(4315, 60, 45, 5880));
    QCOMPARE(f.a->geometry(), pixels(60, 60, 4255, 5880));
    QCOMPARE(f.b->geometry(), pixels(4360, 60, 245, 5880));

    // A press and release in place changes nothing but still tells the host.
    press(bar, QPoint(1, 100));
    release(f.window.get(), inWindow(bar, QPoint(1, 100)));
    // Even without movement the release raises SplitChange again.
    QCOMPARE(changes.count(), 3);
    QCOMPARE(bar->geometry(), pixels(4315, 60, 45, 5880));
    QCOMPARE(f.a->geometry(), pixels(60, 60, 4255, 5880));
    QCOMPARE(f.b->geometry(), pixels(4360, 60, 245, 5880));
}

void tst_xSplitter::otherButtonsDoNotDrag_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void tst_xSplitter::otherButtonsDoNotDrag()
{
    QFETCH(Qt::MouseButton, button);
    SideBySide f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QTRY_VERIFY(f.splitter->BarsCreated());
    QSignalSpy changes(f.splitter, &xSplitter::SplitChange);
    const QRect barAt = f.splitter->Splitter(0)->geometry();
    const QRect aAt = f.a->geometry();

    SplitterBar* bar = f.splitter->Splitter(0);
    press(bar, QPoint(1, 100), button);
    // A press with any other button neither starts a drag nor changes the bar's colour.
    QVERIFY(!f.splitter->Dragging());
    QCOMPARE(bar->colour(), f.splitter->backColour());
    moveTo(f.window.get(), QPoint(2, 50));
    release(f.window.get(), QPoint(2, 50), button);

    // The move and release after such a press change no geometry and raise no signal.
    QCOMPARE(changes.count(), 0);
    QCOMPARE(bar->geometry(), barAt);
    QCOMPARE(f.a->geometry(), aAt);
}

// A pane deleted after the layout is skipped; the drag still ends and resizes the other one.
// Without a right-hand pane the upper limit keeps its earlier value, 0, so the second clamp puts
// the bar at 0 - S after the first put it at 260, and A ends |-45 - 60| wide.
void tst_xSplitter::dragAfterPaneWentAway()
{
    SideBySide f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QTRY_VERIFY(f.splitter->BarsCreated());
    QSignalSpy changes(f.splitter, &xSplitter::SplitChange);

    // B is deleted after the layout, so the splitter still holds a slot for it.
    delete f.b;
    SplitterBar* bar = f.splitter->Splitter(0);
    press(bar, QPoint(1, 100));
    moveTo(f.window.get(), QPoint(0, 50));
    release(f.window.get(), QPoint(0, 50));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(f.a->geometry(), pixels(60, 60, 105, 5880));
    // The deleted pane shows as a null entry until the next layout.
    QCOMPARE(f.splitter->Panes(), QList<QWidget*>({f.a, nullptr, f.c}));

    f.splitter->ResizeControls();
    QCOMPARE(f.splitter->Panes(), QList<QWidget*>({f.a, f.c}));
    // After the layout drops the null, C follows A and the bar: 60 + 105 + 45 = 210, and it is
    // 9000 - 60 - 210 = 8730 wide.
    QCOMPARE(f.c->geometry(), pixels(210, 60, 8730, 5880));
}

// The main window's pair: a stacked client without margins inside a side-by-side splitter whose
// first child, the tree view, starts hidden.
void tst_xSplitter::nestedSplitters()
{
    const std::unique_ptr<QWidget> window = makeWindow();
    auto* outer = new xSplitter({.SplitterWidth = 45}, window.get());
    outer->setObjectName(QStringLiteral("xSplitter"));
    outer->setGeometry(pixels(0, 0, 9000, 6000));
    QWidget* tree = childAt(outer, 0, 0, 1500, 1500);
    // With the tree hidden, the client is the outer splitter's only pane at first.
    tree->hide();
    auto* client = new xSplitter({.SplitterWidth = 45, .BorderWidth = 0, .SplitMode = 1}, outer);
    client->setObjectName(QStringLiteral("xSplitterClient"));
    client->setGeometry(pixels(150, 0, 4500, 4500));
    QWidget* path = childAt(client, 0, 0, 4500, 300);
    QWidget* original = childAt(client, 0, 400, 4500, 900);
    QWidget* translation = childAt(client, 0, 1400, 4500, 900);
    QWidget* grid = childAt(client, 0, 2400, 4500, 1500);

    QStringList raised;
    connect(outer, &xSplitter::SplitChange, this, [&raised] { raised.append(QStringLiteral("outer")); });
    connect(client, &xSplitter::SplitChange, this, [&raised] { raised.append(QStringLiteral("client")); });

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(outer->BarsCreated() && client->BarsCreated());
    // The client fills the outer interior, whatever geometry it was given.
    QCOMPARE(client->geometry(), pixels(60, 60, 8880, 5880));
    // The client's border is 0, so its first pane sits at its own origin.
    QCOMPARE(path->geometry(), pixels(0, 0, 8880, 300));
    // Each stacked pane keeps its height and follows the previous bar: 300 + 45 = 345, then 345 +
    // 900 + 45 = 1290, then 2235.
    QCOMPARE(original->geometry(), pixels(0, 345, 8880, 900));
    QCOMPARE(translation->geometry(), pixels(0, 1290, 8880, 900));
    // The last pane takes the remaining height: 5880 - 2235 = 3645.
    QCOMPARE(grid->geometry(), pixels(0, 2235, 8880, 3645));
    // The third bar sits directly above the grid: 2235 - 45 = 2190.
    QCOMPARE(client->Splitter(2)->geometry(), pixels(0, 2190, 8880, 45));

    // Resizing the outer one lays out the client inside its own layout.
    raised.clear();
    outer->setGeometry(pixels(0, 0, 12000, 7500));
    // The client's signal comes first, because its layout runs while the outer layout is still
    // going.
    QCOMPARE(raised, QStringList({QStringLiteral("client"), QStringLiteral("outer")}));
    // The grid grows to 12000 - 120 = 11880 wide and 7380 - 2235 = 5145 high.
    QCOMPARE(grid->geometry(), pixels(0, 2235, 11880, 5145));

    // The tree view shown at Left 0 and about a third of the width comes first.
    tree->setGeometry(pixels(0, 0, 3990, 1500));
    tree->show();
    raised.clear();
    outer->ResizeControls();
    QCOMPARE(raised, QStringList({QStringLiteral("client"), QStringLiteral("outer")}));
    // The tree keeps its 3990 width. The bar follows at 60 + 3990 = 4050, and the client takes
    // 12000 - 60 - 4095 = 7845.
    QCOMPARE(tree->geometry(), pixels(60, 60, 3990, 7380));
    QCOMPARE(outer->Splitter(0)->geometry(), pixels(4050, 60, 45, 7380));
    QCOMPARE(client->geometry(), pixels(4095, 60, 7845, 7380));
    QCOMPARE(grid->width(), client->width());

    // Dragging the outer bar resizes the client, which lays itself out; the outer one tells once.
    raised.clear();
    SplitterBar* bar = outer->Splitter(0);
    // The target is 1500 twips right of the press point, in window coordinates.
    const QPoint to = inWindow(bar, QPoint(1 + Twips::toPixelsX(1500), 100));
    press(bar, QPoint(1, 100));
    moveTo(window.get(), to);
    release(window.get(), to);
    QCOMPARE(raised, QStringList({QStringLiteral("client"), QStringLiteral("outer")}));
    // The drag moves only the client's left edge; its right edge stays at 12000 - 60 = 11940.
    QCOMPARE(client->x() + client->width(), pixels(0, 0, 11940, 0).width());
    QCOMPARE(grid->width(), client->width());
    // The tree ends exactly where the dragged bar begins.
    QCOMPARE(tree->width(), outer->Splitter(0)->x() - tree->x());
}

QTEST_MAIN(tst_xSplitter)
#include "tst_xSplitter.moc"
