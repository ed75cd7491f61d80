#pragma once

#include "session/CommandHost.h"

class QWidget;

namespace quillby {

// Gives batch commands what they need of a window: its message boxes (through MessageBox,
// so that tests answer them), its chooser of a file to save (through OpenFileDialog, likewise), the system beep and the
// application's busy pointer.
class WindowCommandHost : public CommandHost
{
public:
    explicit WindowCommandHost(QWidget* window)
        : m_window(window)
    {}

    bool ask(const QString& text, const QString& caption, Icon icon, bool yesIsDefault) override;
    void tell(const QString& text, const QString& caption, Icon icon) override;
    Replace askReplace(const QString& text, const QString& caption) override;
    Vanished askVanished(const QString& text) override;
    QString askSavePath(const QString& caption, const QString& folder) override;
    void beep() override;
    void setBusyPointer(bool busy) override;

private:
    QWidget* m_window; // not owned; parent of the boxes
};

} // namespace quillby
