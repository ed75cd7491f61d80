#pragma once

#include "ini/Result.h"
#include "splitter/SplitterLayout.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QVariantMap>
#include <QWidget>

#include <vector>

namespace quillby {

class SplitterBar;

// A container that lays out its visible child widgets side by side (SplitMode 0), stacked (1),
// as one pane beside a column (2) or as two columns (3), with a margin of BorderWidth twips
// around them and a bar of SplitterWidth twips between neighbours that the user drags. Panes
// are ordered by where they stand, and ties keep the order in which they became children.
//
// Each pane keeps its own size along the run of its row or column and is stretched across it;
// the last pane takes what is left. The layout runs at the first paint that finds a child, at
// every resize after that and on ResizeControls(); SplitChange follows every layout that placed
// a pane and every drag.
//
// The three properties come from the host's stored layout when the control is built and cannot
// be changed afterwards:
//
//     auto* outer = new xSplitter({.SplitterWidth = 45}, window);
//     auto* inner = new xSplitter({.SplitterWidth = 45, .BorderWidth = 0, .SplitMode = 1}, outer);
class xSplitter : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qint16 SplitterWidth READ SplitterWidth)
    Q_PROPERTY(qint16 BorderWidth READ BorderWidth)
    Q_PROPERTY(qint32 SplitMode READ SplitMode)

public:
    // The property values a host window stores with its layout.
    struct StoredLayout
    {
        qint16 SplitterWidth = 60;
        qint16 BorderWidth = 60;
        qint32 SplitMode = 0;

        // Reads the values stored under "SplitterWidth", "BorderWidth" and "SplitMode", in any
        // case; a missing name gives the default. Fails on a value that is not a whole number
        // in the property's range, and then leaves `layout` unchanged.
        static Result read(const QVariantMap& stored, StoredLayout& layout);

        // The values to store: those that differ from the defaults.
        QVariantMap write() const;

        friend bool operator==(const StoredLayout&, const StoredLayout&) = default;
    };

    // Error number of a property set while the program runs.
    static constexpr int SetNotSupportedAtRunTime = 382;

    explicit xSplitter(QWidget* parent = nullptr);
    explicit xSplitter(const StoredLayout& stored, QWidget* parent = nullptr);

    qint16 SplitterWidth() const { return m_layout.splitterWidth; }
    qint16 BorderWidth() const { return m_layout.borderWidth; }
    qint32 SplitMode() const { return m_layout.splitMode; }

    // The properties are fixed once the host is built: these always fail and change nothing.
    Result setSplitterWidth(qint16 New_SplitterWidth);
    Result setBorderWidth(qint16 New_BorderWidth);
    Result setSplitMode(qint32 New_SplitMode);

    StoredLayout storedLayout() const;

    void ResizeControls();

    // The visible children in layout order, as the last layout found them.
    QList<QWidget*> Panes() const;
    int PaneCount() const { return static_cast<int>(m_layout.panes.size()); }
    bool BarsCreated() const { return m_layout.barsCreated; }
    bool Dragging() const { return m_layout.dragging; }

    // The bars, counted from 0. Bar k lies after the k + 1st pane.
    SplitterBar* Splitter(int index) const;
    int SplitterCount() const { return static_cast<int>(m_bars.size()); }

    // The colour of a bar at rest, taken from the parent window when the control was built.
    QColor backColour() const { return m_backColour; }

signals:
    void SplitChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    // Where a pane was last put in twips, with the pixels that became of it. While the widget
    // still has those pixels the twips are read back instead, so that repeated layouts and drags
    // do not round the panes' sizes to whole pixels and drift.
    struct Placement
    {
        SplitterLayout::Rect twips;
        QRect pixels;
    };

    void createBars();
    SplitterLayout::Rect twipsGeometry(const QWidget* widget) const;
    void place(QWidget* widget, const SplitterLayout::Rect& twips);
    void readPanes();
    void applyPanes();
    void applyBars();
    QPointF pointerTwips(int bar, QPointF position) const;
    float innerWidth() const;
    float innerHeight() const;

    void barPressed(int index, Qt::MouseButton button, QPointF position);
    void barMoved(int index, QPointF position);
    void barReleased(int index, QPointF position);

    SplitterLayout m_layout;
    QColor m_backColour;
    std::vector<SplitterBar*> m_bars;
    QList<QPointer<QWidget>> m_children;          // in the order they became children; no bars
    std::vector<QPointer<QWidget>> m_paneWidgets; // Panes, parallel to m_layout.panes
    QHash<const QObject*, Placement> m_placements;
    bool m_addingBar = false;
};

} // namespace quillby
