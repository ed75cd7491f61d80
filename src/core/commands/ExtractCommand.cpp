#include "commands/ExtractCommand.h"

#include "commands/CommandPort.h"
#include "commands/ExtractDifferentKeys.h"
#include "session/JobSession.h"

namespace quillby {

void ExtractCommand::run(JobSession& session, CommandPort& port)
{
    // Whether a key differs is read from the store, which must hold what is still typed.
    port.commitPending();
    ExtractDifferentKeys::run(session.store(), port);
}

} // namespace quillby
