#include "commands/PurgeCommand.h"

#include "commands/CommandPort.h"
#include "commands/PurgeTranslationFile.h"
#include "session/JobSession.h"

namespace quillby {

void PurgeCommand::run(JobSession& session, CommandPort& port)
{
    // The purge writes every row's shown text: what is still typed belongs in it.
    port.commitPending();
    PurgeTranslationFile::run(session.store(), port, &session.progress());
}

} // namespace quillby
