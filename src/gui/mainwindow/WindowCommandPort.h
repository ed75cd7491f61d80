#pragma once

#include "commands/CommandPort.h"
#include "mainwindow/WindowCommandHost.h"

namespace quillby {

class frmTranslator;

// Gives commands what they need of the main window: its boxes, beep and busy pointer as
// WindowCommandHost gives them, its input box (through InputBox, so that tests answer it),
// and its grid's current row, reload and pending edit.
class WindowCommandPort : public CommandPort
{
public:
    explicit WindowCommandPort(frmTranslator& window);

    bool ask(const QString& text, const QString& caption, Icon icon, bool yesIsDefault) override;
    void tell(const QString& text, const QString& caption, Icon icon) override;
    void beep() override;
    void setBusyPointer(bool busy) override;

    int currentRow() const override;
    void goToRow(int row) override;
    std::optional<QString> askText(const QString& prompt, const QString& caption, const QString& initial) override;
    void reloadJob() override;
    void commitPending() override;

private:
    frmTranslator& m_window;
    WindowCommandHost m_host;
};

} // namespace quillby
