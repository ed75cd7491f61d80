#include "commands/ConfirmTranslationCommand.h"

#include "commands/CommandPort.h"
#include "review/OriginalChanges.h"
#include "session/JobSession.h"

namespace quillby {

void ConfirmTranslationCommand::run(JobSession& session, CommandPort& port)
{
    // A translation still typed is the one confirmed; its write confirms it by itself.
    port.commitPending();
    const int row = port.currentRow();
    if (!session.originalChanges().has(row)) {
        port.beep();
        return;
    }
    if (Result confirmed = session.confirmTranslation(row); !confirmed)
        port.tell(confirmed.error(), QString(), CommandHost::Icon::Exclamation);
}

} // namespace quillby
