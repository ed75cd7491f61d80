#include "commands/ReplaceIdenticalsCommand.h"

#include "commands/CommandPort.h"
#include "commands/ReplaceIdenticals.h"
#include "session/JobSession.h"

namespace quillby {

void ReplaceIdenticalsCommand::run(JobSession& session, CommandPort& port)
{
    // The translation copied is the store's: a text still typed in the row must be in it.
    port.commitPending();
    ReplaceIdenticals::run(session.store(), port.currentRow(), port);
}

} // namespace quillby
