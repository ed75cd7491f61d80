/*
 * Hosts child widgets as panes and separates neighbours with draggable SplitterBar widgets.
 * SplitterLayout computes the panes and bars in twips, and this class turns them into pixels.
 * ResizeControls collects the children in the order they arrived and lets m_layout place them. It
 * then rebuilds the pane list and pushes panes and bars to their widgets; paint and resize events
 * start it. A drag runs through the bar signals: the press reads the panes back and marks the bar,
 * each move shifts only the bar, and the release moves the panes and emits SplitChange.
 * m_placements remembers the twips each widget was given, so reading its geometry back keeps
 * fractions of a pixel.
 */
#include "splitter/xSplitter.h"

#include "app/Twips.h"
#include "app/WindowUpdateLock.h"
#include "splitter/SplitterBar.h"

#include <QChildEvent>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillby {

namespace {

const QColor PressedColour(0x80, 0x80, 0x80);

// Both edges are rounded, not the size, so that neighbours meet without a gap or an overlap.
QRect pixelRect(const SplitterLayout::Rect& twips)
{
    // For example, a rect from 100.5 to 300.5 twips ends at the pixel where a neighbour starting
    // at 300.5 begins, whatever each converts to.
    const int left = Twips::toPixelsX(twips.left);
    const int top = Twips::toPixelsY(twips.top);
    return {left, top, Twips::toPixelsX(twips.left + twips.width) - left,
            Twips::toPixelsY(twips.top + twips.height) - top};
}

// The reverse of pixelRect, for widgets this control did not place or that someone has since
// moved; width and height are converted as sizes, not from their edges.
SplitterLayout::Rect twipsRect(const QRect& pixels)
{
    return {static_cast<float>(Twips::fromPixelsX(pixels.x())), static_cast<float>(Twips::fromPixelsY(pixels.y())),
            static_cast<float>(Twips::fromPixelsX(pixels.width())),
            static_cast<float>(Twips::fromPixelsY(pixels.height()))};
}

// Looks for the key matching name in any case; if several keys match, the first in the map's order
// decides. A value that does not read as a whole number, or one outside T's range (for qint16,
// -32768 to 32767), fails and leaves value as it was. An absent key succeeds and also leaves value
// as it was.
template<typename T>
Result readProperty(const QVariantMap& stored, const QString& name, T& value)
{
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const qlonglong number = it.value().toLongLong(&ok);
        if (!ok || number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max())
            return Result::failure(QStringLiteral("Invalid value for %1: %2").arg(name, it.value().toString()));
        value = static_cast<T>(number);
        return Result::success();
    }
    return Result::success();
}

Result notAtRunTime()
{
    return Result::failure(QStringLiteral("Set not supported at run time"));
}

} // namespace

// Reads into a copy, so a failure on the second or third value leaves layout without the values
// read before it.
Result xSplitter::StoredLayout::read(const QVariantMap& stored, StoredLayout& layout)
{
    StoredLayout found;
    if (Result r = readProperty(stored, QStringLiteral("SplitterWidth"), found.SplitterWidth); !r)
        return r;
    if (Result r = readProperty(stored, QStringLiteral("BorderWidth"), found.BorderWidth); !r)
        return r;
    if (Result r = readProperty(stored, QStringLiteral("SplitMode"), found.SplitMode); !r)
        return r;
    layout = found;
    return Result::success();
}

QVariantMap xSplitter::StoredLayout::write() const
{
    // A default-built StoredLayout supplies the values to compare with, so only changed values are
    // stored and read() restores the rest as defaults.
    const StoredLayout defaults;
    QVariantMap stored;
    if (SplitterWidth != defaults.SplitterWidth)
        stored.insert(QStringLiteral("SplitterWidth"), SplitterWidth);
    if (BorderWidth != defaults.BorderWidth)
        stored.insert(QStringLiteral("BorderWidth"), BorderWidth);
    if (SplitMode != defaults.SplitMode)
        stored.insert(QStringLiteral("SplitMode"), SplitMode);
    return stored;
}

xSplitter::xSplitter(QWidget* parent)
    : xSplitter(StoredLayout{}, parent)
{}

xSplitter::xSplitter(const StoredLayout& stored, QWidget* parent)
    : QWidget(parent)
{
    // The three properties are set only here; the setters below refuse any later change.
    m_layout.splitterWidth = stored.SplitterWidth;
    m_layout.borderWidth = stored.BorderWidth;
    m_layout.splitMode = stored.SplitMode;

    // Bars at rest, margins and gaps all look like the window behind.
    m_backColour = (parent ? parent->palette() : palette()).color(QPalette::Window);
    // Sets the Window role in the control's own palette, so autoFillBackground paints margins and
    // gaps in the captured colour.
    QPalette own = palette();
    own.setColor(QPalette::Window, m_backColour);
    setPalette(own);
    setAutoFillBackground(true);

    // Bars are created hidden; applyBars then gives each one its place, colour, cursor and
    // visibility from the layout.
    createBars();
    applyBars();
}

Result xSplitter::setSplitterWidth(qint16 New_SplitterWidth)
{
    Q_UNUSED(New_SplitterWidth);
    return notAtRunTime();
}

Result xSplitter::setBorderWidth(qint16 New_BorderWidth)
{
    Q_UNUSED(New_BorderWidth);
    return notAtRunTime();
}

Result xSplitter::setSplitMode(qint32 New_SplitMode)
{
    Q_UNUSED(New_SplitMode);
    return notAtRunTime();
}

xSplitter::StoredLayout xSplitter::storedLayout() const
{
    return {SplitterWidth(), BorderWidth(), SplitMode()};
}

QList<QWidget*> xSplitter::Panes() const
{
    QList<QWidget*> panes;
    // A pane whose widget has been destroyed shows up as a null pointer rather than being dropped,
    // so positions in the list stay those of m_paneWidgets.
    for (const QPointer<QWidget>& pane : m_paneWidgets)
        panes.append(pane.data());
    return panes;
}

SplitterBar* xSplitter::Splitter(int index) const
{
    // Any index while no bar exists, and any index out of range, gives null.
    if (index < 0 || index >= SplitterCount())
        return nullptr;
    return m_bars[index];
}

float xSplitter::innerWidth() const
{
    return static_cast<float>(Twips::fromPixelsX(width()));
}

float xSplitter::innerHeight() const
{
    return static_cast<float>(Twips::fromPixelsY(height()));
}

void xSplitter::createBars()
{
    // Makes bars only for layout bars beyond those that already exist, and never removes one. Bar
    // k is therefore both m_bars[k] and index k in its signals.
    for (int k = SplitterCount(); k < static_cast<int>(m_layout.bars.size()); ++k) {
        // The new bar's ChildAdded event reaches childEvent during its constructor; this flag
        // keeps the bar out of m_children, so it is never laid out as a pane.
        m_addingBar = true;
        auto* bar = new SplitterBar(k, this);
        m_addingBar = false;
        bar->hide();
        connect(bar, &SplitterBar::pressed, this, &xSplitter::barPressed);
        connect(bar, &SplitterBar::moved, this, &xSplitter::barMoved);
        connect(bar, &SplitterBar::released, this, &xSplitter::barReleased);
        m_bars.push_back(bar);
    }
}

SplitterLayout::Rect xSplitter::twipsGeometry(const QWidget* widget) const
{
    const QRect pixels = widget->geometry();
    const auto placed = m_placements.constFind(widget);
    // The stored twips are used only while the widget still has exactly the pixels it was given. A
    // widget that has been moved or resized is read afresh from its pixels.
    if (placed != m_placements.constEnd() && placed->pixels == pixels)
        return placed->twips;
    return twipsRect(pixels);
}

void xSplitter::place(QWidget* widget, const SplitterLayout::Rect& twips)
{
    const QRect pixels = pixelRect(twips);
    // Recorded before setGeometry, so a layout re-entered during the move already finds the new
    // twips.
    m_placements.insert(widget, {twips, pixels});
    widget->setGeometry(pixels);
}

void xSplitter::readPanes()
{
    // Refreshes each pane's rect from its widget, so a drag starts from sizes set since the last
    // layout; only indices present in both lists are visited.
    for (std::size_t i = 0; i < m_layout.panes.size() && i < m_paneWidgets.size(); ++i) {
        // A pane that has gone, or has been moved to another parent, is left alone.
        const QWidget* widget = m_paneWidgets[i];
        SplitterLayout::Pane& pane = m_layout.panes[i];
        pane.present = widget && widget->parentWidget() == this;
        if (pane.present)
            pane.rect = twipsGeometry(widget);
    }
}

// Works on copies: a pane that is itself a splitter lays itself out while it is moved, and its
// host may answer with anything, this control's own layout included.
void xSplitter::applyPanes()
{
    const std::vector<SplitterLayout::Pane> panes = m_layout.panes;
    const std::vector<QPointer<QWidget>> widgets = m_paneWidgets;
    for (std::size_t i = 0; i < panes.size() && i < widgets.size(); ++i) {
        // Checked again for each pane, since placing an earlier pane may have destroyed or
        // reparented a later widget.
        if (widgets[i] && widgets[i]->parentWidget() == this && panes[i].present)
            place(widgets[i], panes[i].rect);
    }
}

void xSplitter::applyBars()
{
    // Bar k takes layout bar k; widget bars beyond the layout's count keep their last geometry,
    // colour and visibility.
    for (std::size_t k = 0; k < m_layout.bars.size() && k < m_bars.size(); ++k) {
        const SplitterLayout::Bar& model = m_layout.bars[k];
        SplitterBar* bar = m_bars[k];
        bar->setGeometry(pixelRect(model.rect));
        // A pressed bar stands out in PressedColour; at rest it takes the background colour and
        // blends in.
        bar->setColour(model.pressed ? PressedColour : m_backColour);
        switch (model.pointer) {
        case SplitterLayout::Pointer::WestEast:
            bar->setCursor(Qt::SizeHorCursor);
            break;
        case SplitterLayout::Pointer::NorthSouth:
            bar->setCursor(Qt::SizeVerCursor);
            break;
        case SplitterLayout::Pointer::Default:
            bar->unsetCursor();
            break;
        }
        bar->setVisible(model.visible);
    }
}

void xSplitter::ResizeControls()
{
    // Updates stay locked through the whole layout, so panes and bars move in one repaint.
    WindowUpdateLock::lock(window());

    std::vector<SplitterLayout::Child> children;
    std::vector<QPointer<QWidget>> widgets;
    // Destroyed children and children that have become windows are skipped, so widgets[i] stays
    // paired with children[i], which pane.child indexes.
    for (const QPointer<QWidget>& child : std::as_const(m_children)) {
        if (!child || child->isWindow())
            continue;
        children.push_back({twipsGeometry(child), child->isVisibleTo(this)});
        widgets.push_back(child);
    }

    const bool placed = m_layout.layOut(children, innerWidth(), innerHeight());
    // The pane list is replaced only when the layout saw children, since pane.child indexes into
    // widgets, which is otherwise empty.
    if (!children.empty()) {
        m_paneWidgets.clear();
        for (const SplitterLayout::Pane& pane : m_layout.panes)
            m_paneWidgets.push_back(widgets[pane.child]);
    }
    // createBars must follow layOut, since the layout may now have more bars than there are
    // widgets.
    createBars();
    applyPanes();
    applyBars();

    // SplitChange is emitted only when layOut reports that it placed a pane.
    if (placed)
        emit SplitChange();
    WindowUpdateLock::unlock();
}

void xSplitter::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Unlocking the window repaints it, so a layout that finds no child is not tried from here:
    // it would paint again and again. A child that arrives later is laid out at the next paint.
    const bool anyChild = std::any_of(m_children.cbegin(), m_children.cend(),
                                      [](const QPointer<QWidget>& child) { return child && !child->isWindow(); });
    if (!m_layout.barsCreated && anyChild)
        ResizeControls();
}

void xSplitter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Until a layout has created the bars, resizes leave the layout to paintEvent.
    if (m_layout.barsCreated)
        ResizeControls();
}

void xSplitter::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    QObject* child = event->child();
    if (event->type() == QEvent::ChildAdded && child->isWidgetType() && !m_addingBar) {
        // Sent while the child is still being built, so only its QWidget part can be trusted.
        auto* widget = static_cast<QWidget*>(child);
        // Keeps each widget once, in the order it first arrived; that order breaks ties between
        // panes.
        if (!m_children.contains(widget))
            m_children.append(widget);
    } else if (event->type() == QEvent::ChildRemoved) {
        // A child being destroyed is no longer a widget; compare it as an object only.
        m_children.removeIf([child](const QPointer<QWidget>& known) {
            // Entries whose widget is already gone are purged at the same time.
            return known.isNull() || static_cast<QObject*>(known.data()) == child;
        });
        // The placement is keyed by address, so it is dropped here; otherwise a later widget at
        // the same address would inherit stale twips.
        m_placements.remove(child);
    }
}

// index must name an existing bar, because Splitter gives null otherwise. With 1440 twips per inch
// and 96 dpi, x 10.3 in the control gives (10 + 0.5) × 1440 / 96 = 157.5 twips.
QPointF xSplitter::pointerTwips(int index, QPointF position) const
{
    // Positions come in whole pixels; the middle of the pixel is the best guess in twips.
    const QPointF inControl = QPointF(Splitter(index)->pos()) + position;
    return {(std::floor(inControl.x()) + 0.5) * Twips::PerInch / Twips::dpiX(),
            (std::floor(inControl.y()) + 0.5) * Twips::PerInch / Twips::dpiY()};
}

void xSplitter::barPressed(int index, Qt::MouseButton button, QPointF position)
{
    Q_UNUSED(position);
    // Only the left button starts a drag. Panes are read back first so the layout starts from
    // their current sizes.
    if (button != Qt::LeftButton)
        return;
    readPanes();
    m_layout.press(index, button, innerWidth());
    applyBars();
    // Raised above its siblings so it stays visible over the panes while it moves.
    if (SplitterBar* bar = Splitter(index))
        bar->raise();
}

void xSplitter::barMoved(int index, QPointF position)
{
    // A move counts only during a drag and only when index names both a widget bar and a layout
    // bar.
    if (!m_layout.dragging || !Splitter(index) || index >= static_cast<int>(m_layout.bars.size()))
        return;
    const SplitterLayout::Rect& bar = m_layout.bars[index].rect;
    const QPointF pointer = pointerTwips(index, position);
    // The layout receives the pointer's offset from the bar's own top left corner in twips, not
    // the pointer's position in the control.
    m_layout.move(index, static_cast<float>(pointer.x()) - bar.left, static_cast<float>(pointer.y()) - bar.top);
    applyBars();
}

void xSplitter::barReleased(int index, QPointF position)
{
    Q_UNUSED(position);
    // A release without a drag, such as after a right-button press, changes nothing.
    if (!m_layout.dragging)
        return;
    WindowUpdateLock::lock(window());
    readPanes();
    // Without a border of its own the control is as wide outside as inside.
    m_layout.release(index, innerWidth());
    applyBars();
    applyPanes();
    WindowUpdateLock::unlock();
    // Emitted after unlocking, so handlers see the finished layout.
    emit SplitChange();
}

} // namespace quillby
