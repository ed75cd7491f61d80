/*
 * Keeps the single lock as a guarded pointer to the frozen window, plus whether that window drew
 * before it was frozen.
 */
#include "app/WindowUpdateLock.h"

#include <QPointer>
#include <QWidget>

namespace quillby::WindowUpdateLock {

namespace {
// The QPointer turns null when the window is destroyed, so a deleted window frees the lock.
QPointer<QWidget>& holder()
{
    static QPointer<QWidget> window;
    return window;
}
bool heldWithUpdatesOn = false; // whether the window drew before we froze it
} // namespace

bool lock(QWidget* window)
{
    if (!window || holder())
        return false;
    holder() = window;
    heldWithUpdatesOn = window->updatesEnabled();
    window->setUpdatesEnabled(false);
    return true;
}

void unlock()
{
    QWidget* window = holder();
    holder() = nullptr;
    if (window && heldWithUpdatesOn)
        window->setUpdatesEnabled(true);
}

QWidget* lockedWindow()
{
    return holder();
}

} // namespace quillby::WindowUpdateLock
