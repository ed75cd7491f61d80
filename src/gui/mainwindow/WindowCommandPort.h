#pragma once

#include "commands/CommandPort.h"
#include "mainwindow/WindowCommandHost.h"
#include "session/LoadWindow.h"

namespace quillby {

class frmTranslator;

// The main window's one port: to the session, the rules and the commands it gives its boxes,
// beep and busy pointer as WindowCommandHost gives them, its input box (through InputBox, so
// that tests answer it), and its grid's current row, reload and pending edit; to the loader
// it gives the window held still, the caption and the row to show.
class WindowCommandPort : public CommandPort, public LoadWindow
{
public:
    explicit WindowCommandPort(frmTranslator& window);

    bool ask(const QString& text, const QString& caption, Icon icon, bool yesIsDefault) override;
    void tell(const QString& text, const QString& caption, Icon icon) override;
    Replace askReplace(const QString& text, const QString& caption) override;
    Vanished askVanished(const QString& text) override;
    QString askSavePath(const QString& caption, const QString& folder) override;
    void beep() override;
    void setBusyPointer(bool busy) override;

    int currentRow() const override;
    void goToRow(int row) override;
    std::optional<QString> askText(const QString& prompt, const QString& caption, const QString& initial) override;
    void reloadJob() override;
    void commitPending() override;

    // LoadWindow; setBusyPointer() serves both.
    void freezeDrawing() override;
    void unfreezeDrawing() override;
    void setPanesVisible(bool visible) override;
    QString caption() const override;
    void setCaption(const QString& caption) override;
    void setCurrentRow(int row) override;
    void showCell(int row, int col) override;
    void selectNode(int node) override;
    void nodeClick(int node) override;
    void focusTable() override;
    void whileReading(int percent) override;

private:
    frmTranslator& m_window;
    WindowCommandHost m_host;
};

} // namespace quillby
