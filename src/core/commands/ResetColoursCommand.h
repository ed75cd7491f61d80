#pragma once

#include "commands/Command.h"

namespace quillby {

// File > Reset Colors: clears the marks of edits and replacements by loading the job again,
// once the user has confirmed. Every edit is already in the translated file, so no text changes.
class ResetColoursCommand : public Command
{
public:
    QString id() const override { return QStringLiteral("menReset"); }
    QString menu() const override { return QStringLiteral("menFile"); }
    QString before() const override { return QStringLiteral("menPurge"); }
    QString caption() const override { return QStringLiteral("Reset Colors"); }
    void run(JobSession& session, CommandPort& port) override;
};

} // namespace quillby
