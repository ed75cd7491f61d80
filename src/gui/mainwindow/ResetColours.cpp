/*
 * Asks in a warning box whether to reset the grid colors, with No as the default. On Yes the
 * window loads the job again; any other answer leaves the job as it is and returns false.
 */
#include "mainwindow/ResetColours.h"

#include "app/MessageBox.h"
#include "mainwindow/frmTranslator.h"

namespace quillby::ResetColours {

bool run(frmTranslator& window)
{
    const QMessageBox::StandardButton answer =
        MessageBox::show(&window, QStringLiteral("Reset grid colors?"), QStringLiteral("Reset Colors"),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    window.reloadJob();
    return true;
}

} // namespace quillby::ResetColours
