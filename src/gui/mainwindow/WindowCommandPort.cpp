/*
 * Implements the main window's port by forwarding every call. The boxes, save-path chooser, beep
 * and busy pointer go through the WindowCommandHost member, built on the same window. Rows,
 * caption, drawing, reload and pending edits go straight to the window, its grid or its
 * RowEditing. Only a reference to the window is kept, so the window must outlive the port.
 */
#include "mainwindow/WindowCommandPort.h"

#include "app/InputBox.h"
#include "grid/Grid.h"
#include "mainwindow/RowEditing.h"
#include "mainwindow/frmTranslator.h"

namespace quillby {

// The host gets the window's address, so the window is the parent of every box it shows.
WindowCommandPort::WindowCommandPort(frmTranslator& window)
    : m_window(window)
    , m_host(&window)
{}

bool WindowCommandPort::ask(const QString& text, const QString& caption, Icon icon, bool yesIsDefault)
{
    return m_host.ask(text, caption, icon, yesIsDefault);
}

void WindowCommandPort::tell(const QString& text, const QString& caption, Icon icon)
{
    m_host.tell(text, caption, icon);
}

CommandHost::Replace WindowCommandPort::askReplace(const QString& text, const QString& caption)
{
    return m_host.askReplace(text, caption);
}

CommandHost::Vanished WindowCommandPort::askVanished(const QString& text)
{
    return m_host.askVanished(text);
}

QString WindowCommandPort::askSavePath(const QString& caption, const QString& folder)
{
    return m_host.askSavePath(caption, folder);
}

void WindowCommandPort::beep()
{
    m_host.beep();
}

void WindowCommandPort::setBusyPointer(bool busy)
{
    m_host.setBusyPointer(busy);
}

int WindowCommandPort::currentRow() const
{
    return m_window.grid()->Row();
}

void WindowCommandPort::goToRow(int row)
{
    // As Find moves: the grid's own row change shows the row's texts and path, and a row
    // that the filter hides shows while it is current.
    m_window.rowEditing()->setCurrentRow(row);
    // The focus goes back to the grid, so the keys act on the row just reached.
    m_window.grid()->SetFocus();
}

std::optional<QString> WindowCommandPort::askText(const QString& prompt, const QString& caption, const QString& initial)
{
    return InputBox::ask(&m_window, prompt, caption, initial);
}

void WindowCommandPort::reloadJob()
{
    m_window.reloadJob();
}

void WindowCommandPort::commitPending()
{
    m_window.rowEditing()->commitPending();
}

void WindowCommandPort::whileReading(int percent)
{
    // The window shows progress once a load has run 300 ms, then spins a 5 ms event loop that
    // leaves out user input.
    m_window.whileReading(percent);
}

void WindowCommandPort::freezeDrawing()
{
    m_window.freezeDrawing();
}

void WindowCommandPort::unfreezeDrawing()
{
    m_window.unfreezeDrawing();
}

void WindowCommandPort::setPanesVisible(bool visible)
{
    m_window.setPanesVisible(visible);
}

QString WindowCommandPort::caption() const
{
    return m_window.caption();
}

void WindowCommandPort::setCaption(const QString& caption)
{
    m_window.setCaption(caption);
}

void WindowCommandPort::setCurrentRow(int row)
{
    // Unlike goToRow, this sets the grid's row directly, without going through RowEditing.
    m_window.grid()->SetRow(row);
}

void WindowCommandPort::showCell(int row, int col)
{
    m_window.grid()->ShowCell(row, col);
}

void WindowCommandPort::selectNode(int node)
{
    m_window.rowEditing()->showNode(node);
}

void WindowCommandPort::nodeClick(int node)
{
    // Unlike selectNode, which only asks RowEditing to show the node, this picks the row from it.
    m_window.rowEditing()->selectRowFromNode(node);
}

void WindowCommandPort::focusTable()
{
    m_window.grid()->SetFocus();
}

} // namespace quillby
