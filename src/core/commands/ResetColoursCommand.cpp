/*
 * Asks before reloading the job, which clears the grid's edit and replace marks. Declining returns
 * without touching the job.
 */
#include "commands/ResetColoursCommand.h"

#include "commands/CommandPort.h"

#include <QCoreApplication>

namespace quillby {

void ResetColoursCommand::run(JobSession&, CommandPort& port)
{
    if (!port.ask(QCoreApplication::translate("ResetColoursCommand", "Reset grid colors?", "ResetColorsQuestion"),
                  QCoreApplication::translate("ResetColoursCommand", "Reset Colors", "ResetColorsCaption"),
                  CommandHost::Icon::Exclamation, false))
        return;
    port.reloadJob();
}

} // namespace quillby
