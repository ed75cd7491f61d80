/*
 * A bar widget filled with one colour that reports mouse presses, moves and releases as signals
 * carrying its own index and the pointer position, leaving the dragging to whoever listens.
 */
#include "splitter/SplitterBar.h"

#include <QMouseEvent>
#include <QPalette>

namespace quillby {

SplitterBar::SplitterBar(int index, QWidget* parent)
    : QWidget(parent)
    , m_index(index)
{
    // Without this, the Window colour set by setColour would never be painted.
    setAutoFillBackground(true);
}

QColor SplitterBar::colour() const
{
    return palette().color(QPalette::Window);
}

void SplitterBar::setColour(const QColor& colour)
{
    // An unchanged colour skips setPalette.
    if (colour == this->colour())
        return;
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

void SplitterBar::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit pressed(m_index, event->button(), event->position());
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    emit moved(m_index, event->position());
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    emit released(m_index, event->position());
}

} // namespace quillby
