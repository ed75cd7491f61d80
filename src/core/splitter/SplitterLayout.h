#pragma once

#include <Qt>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace quillby {

// The arithmetic of the splitter control: where its panes and bars go, and what a bar drag does
// to them. It works on plain rectangles so that it can be read in one place and tested without
// widgets; xSplitter feeds it the children's geometry and applies what it computes.
//
// Positions and sizes are twips held as single-precision numbers. The bar thickness and the
// margin are 16-bit integers, and sums of them that the control keeps as 16-bit integers fail
// when they overflow, which skips the step that needed them.
//
// A pane or bar refuses a negative width or height, as a window does: a move or resize that
// would give one leaves it as it was. Steps that name a pane or a bar that does not exist are
// skipped, and the rest go on.
class SplitterLayout
{
public:
    struct Rect
    {
        float left = 0;
        float top = 0;
        float width = 0;
        float height = 0;

        friend bool operator==(const Rect&, const Rect&) = default;
    };

    enum class Pointer
    {
        Default,
        WestEast,
        NorthSouth,
    };

    // A child of the control as a layout finds it, in the container's order.
    struct Child
    {
        Rect rect;
        bool visible = true;
    };

    // A visible child in layout order. `child` indexes the children the layout was given;
    // `present` is cleared by the owner when that child has gone since.
    struct Pane
    {
        int child = 0;
        Rect rect;
        bool present = true;
    };

    struct Bar
    {
        Rect rect;
        bool visible = false;
        bool pressed = false;
        Pointer pointer = Pointer::Default;
    };

    // The room a drag always leaves the panes on either side of a bar.
    static constexpr float SqueezeMargin = 200;

    qint16 splitterWidth = 60;
    qint16 borderWidth = 60;
    qint32 splitMode = 0;

    std::vector<Pane> panes;
    std::vector<Bar> bars = std::vector<Bar>(1);
    bool barsCreated = false;

    bool dragging = false;
    float minLeft = 0;
    float maxLeft = 0;
    float minTop = 0;
    float maxTop = 0;

    // Lays the visible children out in the control's inner area. The first call that finds a
    // child makes one bar per child; later children get none. Returns whether a visible child
    // was found, which is when the control tells its host that the panes changed.
    bool layOut(const std::vector<Child>& children, float innerWidth, float innerHeight);

    // A mouse button went down on bar `index`. Only the left button starts a drag.
    void press(int index, Qt::MouseButton button, float innerWidth);

    // The pointer moved to (x, y), relative to the top left corner of bar `index`. The bar
    // follows with its middle under the pointer, without limits, while a drag is on.
    void move(int index, float x, float y);

    // The button came up over bar `index`: clamps the bar and resizes the panes beside it.
    // Returns whether a drag ended.
    bool release(int index, float outerWidth);

    // The bar between the left-hand pane or column and the right-hand column, or -1.
    int columnBar() const;
    bool isVertical(int index) const;

private:
    // Panes count from 1 here, so that bar k lies between P(k + 1) and P(k + 2).
    Pane* P(int i);
    Bar* bar(int index);
    int paneCount() const { return static_cast<int>(panes.size()); }

    std::optional<float> lessBothMargins(float inner) const;

    void orderByLeft(int from, int to);
    void orderByTop(int from, int to);
    void setPointer(int from, int to, Pointer pointer);

    void movePane(int i, float left, float top, std::optional<float> width, std::optional<float> height);
    void moveBar(int index, float left, float top, std::optional<float> width, std::optional<float> height);
    void placeColumn(int first, float left, std::optional<float> width);
    void setLastPaneWidth(float width);
    void setLastPaneHeight(float height);

    void sideBySide(float innerWidth, float innerHeight);
    void stacked(float innerWidth, float innerHeight);
    void paneAndColumn(float innerWidth, float innerHeight);
    void twoColumns(float innerWidth, float innerHeight);

    void setColumnBarLimits(float innerWidth);
    void setRowBarLimits(int index);
    void setStackBarLimits(int index);

    void clampLeft(Bar& dragged) const;
    void clampTop(Bar& dragged) const;
    void releaseRowBar(int index);
    void releaseStackBar(int index);
    void releaseColumnBar(int index, float outerWidth);
};

} // namespace quillby
