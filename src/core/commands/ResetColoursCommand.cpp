#include "commands/ResetColoursCommand.h"

#include "commands/CommandPort.h"

namespace quillby {

void ResetColoursCommand::run(JobSession&, CommandPort& port)
{
    if (!port.ask(QStringLiteral("Reset grid colors?"), QStringLiteral("Reset Colors"), CommandHost::Icon::Exclamation,
                  false))
        return;
    port.reloadJob();
}

} // namespace quillby
