#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>

namespace quillby {

// One bar of a splitter: a plain box in a single colour that reports the mouse to its control.
// A pressed bar keeps the mouse until the button comes up, so moves and the release reach it
// even when the pointer has left it.
class SplitterBar : public QWidget
{
    Q_OBJECT

public:
    SplitterBar(int index, QWidget* parent);

    int index() const { return m_index; }

    QColor colour() const;
    void setColour(const QColor& colour);

signals:
    // Positions are in pixels, relative to the bar's top left corner.
    void pressed(int index, Qt::MouseButton button, QPointF position);
    void moved(int index, QPointF position);
    void released(int index, QPointF position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const int m_index;
};

} // namespace quillby
