#pragma once

#include <QString>

namespace quillby {

// What the job loader asks of the window it loads into. The main window implements it;
// tests use a fake that records the calls.
class LoadWindow
{
public:
    virtual ~LoadWindow() = default;

    virtual void setBusyPointer(bool busy) = 0;
    virtual void freezeDrawing() = 0;
    virtual void unfreezeDrawing() = 0;
    virtual void setPanesVisible(bool visible) = 0;
    virtual QString caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;

    // The grid's current row; a change runs the row-change behaviour. Rows that do not
    // exist are ignored.
    virtual void setCurrentRow(int row) = 0;
    virtual void showCell(int row, int col) = 0;
    // Selects the tree node and scrolls it into view, without the node-click behaviour.
    virtual void selectNode(int node) = 0;
    // The node-click behaviour: the node's row becomes current and is scrolled into view.
    virtual void nodeClick(int node) = 0;
    virtual void focusTable() = 0;
    // Called again and again while the files are read on another thread, with how far the
    // reading has come: the window keeps painting, and may say so, but takes no input.
    virtual void whileReading(int percent) { static_cast<void>(percent); }
};

} // namespace quillby
