#pragma once

class QWidget;

namespace quillby::WindowUpdateLock {

// Freezes the drawing of one window while many of its children move, so that the change
// shows in one repaint. As on the desktop systems this mirrors, there is one lock for the
// whole program: locking a window while another is locked fails, and unlock() releases
// whichever window holds it. Unlocking when nothing is locked does nothing.
bool lock(QWidget* window);
void unlock();

// The window that holds the lock, or nullptr.
QWidget* lockedWindow();

} // namespace quillby::WindowUpdateLock
