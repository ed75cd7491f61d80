#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

// Watches a window for the start-up benchmarks: at its first paint once ready() holds, prints one
// line and ends the process. The window paints before its children, so the line waits until
// that paint is over and the frame is whole.
class FirstFrameProbe : public QObject
{
public:
    explicit FirstFrameProbe(std::function<bool()> ready = [] { return true; })
        : m_ready(std::move(ready))
    {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen && m_ready()) {
            m_seen = true;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    std::puts("painted");
                    std::fflush(stdout);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<bool()> m_ready;
    bool m_seen = false;
};
