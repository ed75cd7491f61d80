#include "session/UndoController.h"

#include "review/EditHistory.h"
#include "session/CommandHost.h"
#include "session/EditorPort.h"
#include "session/JobSession.h"

#include <QCoreApplication>

namespace quillby {

UndoController::UndoController(JobSession& session, EditorPort& editor, CommandHost& host)
    : m_session(session)
    , m_editor(editor)
    , m_host(host)
{}

void UndoController::step(bool forward)
{
    // The box's own undo only while it holds a change: right after a commit the translator
    // means the commit.
    if (m_editor.typingInBox() && m_editor.boxChanged()) {
        m_editor.undoInBox(forward);
        return;
    }
    if (m_editor.editingCell())
        return;
    EditHistory& history = m_session.history();
    const QList<EditHistory::Step>& steps = forward ? history.redoSteps() : history.undoSteps();
    if (steps.isEmpty()) {
        m_host.beep();
        return;
    }
    // A whole-file step has no row of its own: the current row stays.
    const int row = steps.last().rows.isEmpty() ? 0 : steps.last().rows.first();
    bool declined = false;
    const auto confirm = [&](const QString& question) {
        declined = !m_host.ask(question, QString(), CommandHost::Icon::Exclamation, false);
        return !declined;
    };
    const Result result = forward ? history.redo(confirm) : history.undo(confirm);
    if (!result) {
        if (declined)
            return;
        const QString text =
            forward ? QCoreApplication::translate("UndoController", "The redo was not saved.\n\n%1", "RedoNotSaved")
                    : QCoreApplication::translate("UndoController", "The undo was not saved.\n\n%1", "UndoNotSaved");
        m_host.tell(text.arg(result.error()), QString(), CommandHost::Icon::Critical);
        return;
    }
    if (row != 0)
        m_editor.setCurrentRow(row);
}

} // namespace quillby
