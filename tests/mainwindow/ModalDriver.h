#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

namespace quillby::test {

// Works a modal dialog of type Dialog from inside its own event loop: once the dialog is
// shown, work runs on it once and is expected to close it. Stops looking when destroyed.
template<class Dialog>
class ModalDriver
{
public:
    explicit ModalDriver(std::function<void(Dialog&)> work)
        : m_work(std::move(work))
    {
        QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            m_timer->stop();
            ran = true;
            m_work(*dialog);
        });
        m_timer->start(5);
    }

    bool ran = false;

private:
    std::function<void(Dialog&)> m_work;
    std::unique_ptr<QTimer> m_timer = std::make_unique<QTimer>();
};

} // namespace quillby::test
