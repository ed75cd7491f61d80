#pragma once

#include "commands/Command.h"

namespace quillby {

class JobStore;

namespace GoToKey {

// The next key row after `from` that the text names, going round at the end of the job;
// 0 when none does. The text is a key's name or "Section\Key"; names match as the
// translated file's lookups match them: without regard to case or to spaces around them.
int findRow(const JobStore& store, int from, const QString& text);

} // namespace GoToKey

// Edit > Go to Key: asks for a key and makes its row current.
class GoToKeyCommand : public Command
{
public:
    QString id() const override { return QStringLiteral("menGoToKey"); }
    QString menu() const override { return QStringLiteral("menEdit"); }
    QString caption() const override { return QStringLiteral("Go to Key"); }
    QKeySequence shortcut() const override { return QKeySequence(Qt::CTRL | Qt::Key_G); }
    void run(JobSession& session, CommandPort& port) override;

private:
    // Offered again, so that OK alone goes on to the key's next section.
    QString m_text;
};

} // namespace quillby
