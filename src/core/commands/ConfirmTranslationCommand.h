#pragma once

#include "commands/Command.h"

namespace quillby {

// Edit > Confirm Translation: keeps the current row's translation for its original as it is
// now, which changed since the row was translated, and clears the row's mark.
class ConfirmTranslationCommand : public Command
{
public:
    QString id() const override { return QStringLiteral("menConfirmTranslation"); }
    QString menu() const override { return QStringLiteral("menEdit"); }
    QString caption() const override { return QStringLiteral("Confirm Translation"); }
    QKeySequence shortcut() const override { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K); }
    void run(JobSession& session, CommandPort& port) override;
};

} // namespace quillby
