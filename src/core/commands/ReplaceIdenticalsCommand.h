/*
 * Registers Replace Identicals in the Edit menu with F5 as its shortcut. Running it commits any
 * text still being typed, then runs ReplaceIdenticals on the current row.
 */
#pragma once

#include "commands/Command.h"

namespace quillby {

// Edit > Replace Identicals: ReplaceIdenticals on the current row.
class ReplaceIdenticalsCommand : public Command
{
public:
    QString id() const override { return QStringLiteral("menReplace"); }
    QString menu() const override { return QStringLiteral("menEdit"); }
    QString caption() const override { return QStringLiteral("Replace Identicals"); }
    QKeySequence shortcut() const override { return QKeySequence(Qt::Key_F5); }
    void run(JobSession& session, CommandPort& port) override;
};

} // namespace quillby
