#pragma once

#include "commands/Command.h"

namespace quillby {

// File > Purge Trans: PurgeTranslationFile on the session's store.
class PurgeCommand : public Command
{
public:
    QString id() const override { return QStringLiteral("menPurge"); }
    QString menu() const override { return QStringLiteral("menFile"); }
    QString before() const override { return QStringLiteral("menExtract"); }
    QString caption() const override { return QStringLiteral("Purge Trans"); }
    void run(JobSession& session, CommandPort& port) override;
};

} // namespace quillby
