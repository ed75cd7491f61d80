#pragma once

#include <QString>

namespace quillby {

// What the editing rules need of the window's grid and translation box, and nothing more.
// The window gives one over its widgets; tests give a fake that records what was shown.
class EditorPort
{
public:
    virtual ~EditorPort() = default;

    // The grid's current row, 0 when none.
    virtual int currentRow() const = 0;
    // Makes a row current through the ordinary row change and scrolls it into view; false
    // when there is no such row.
    virtual bool setCurrentRow(int row) = 0;
    virtual void focusGrid() = 0;
    // Whether a cell editor of the grid is open.
    virtual bool editingCell() const = 0;

    // The box's text exactly as the user sees it.
    virtual QString boxText() const = 0;
    // Whether the user changed the box since it last showed a row's text.
    virtual bool boxChanged() const = 0;
    // Where the cursor goes when the box shows a text.
    enum class Cursor
    {
        Start,
        Kept, // where it was, as far as the new text reaches
        End,
    };
    // Shows a row's text in the box, as unchanged; editable false shows it read-only.
    virtual void showInBox(const QString& text, bool editable, Cursor cursor) = 0;
    virtual void selectAllInBox() = 0;
    // Whether the user is typing in the box: it has the focus and can be edited.
    virtual bool typingInBox() const = 0;
    // The box's own undo of typing, or its redo.
    virtual void undoInBox(bool redo) = 0;
};

} // namespace quillby
