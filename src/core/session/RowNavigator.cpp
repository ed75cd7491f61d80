/*
 * Each search asks RowStepper for the next row from the current one that passes the session's
 * filter and its own test. goTo then makes the found row current, beeping when nothing was found
 * or the search wrapped round.
 */
#include "session/RowNavigator.h"

#include "review/OriginalChanges.h"

#include "review/RowWarnings.h"
#include "session/CommandHost.h"
#include "session/EditorPort.h"
#include "session/JobSession.h"
#include "spelling/RowSpelling.h"

namespace quillby {

RowNavigator::RowNavigator(const JobSession& session, EditorPort& editor, CommandHost& host)
    : m_session(session)
    , m_editor(editor)
    , m_host(host)
{}

void RowNavigator::goTo(const RowStepper::Found& found)
{
    // Row 0 means nothing was found; a wrapped search still moves to its row after the beep.
    if (found.row == 0 || found.wrapped)
        m_host.beep();
    if (found.row != 0)
        m_editor.setCurrentRow(found.row);
}

void RowNavigator::goToUntranslated(bool forward, bool fromCurrent)
{
    const JobStore& store = m_session.store();
    const int current = m_editor.currentRow();
    // Going forward, the search starts one row back so that the current row itself can be found;
    // going backward, fromCurrent changes nothing.
    const int from = fromCurrent && forward ? current - 1 : current;
    goTo(RowStepper::next(from, store.rowCount(), forward,
                          [&](int row) { return m_session.passesFilter(row) && !m_session.isDone(row); }));
}

void RowNavigator::goToWarning()
{
    goTo(RowStepper::next(m_editor.currentRow(), m_session.store().rowCount(), true,
                          [this](int row) { return m_session.passesFilter(row) && m_session.warnings().has(row); }));
}

void RowNavigator::goToChangedOriginal()
{
    goTo(RowStepper::next(m_editor.currentRow(), m_session.store().rowCount(), true, [this](int row) {
        return m_session.passesFilter(row) && m_session.originalChanges().has(row);
    }));
}

} // namespace quillby

namespace quillby {

void RowNavigator::goToSpellingMistake()
{
    // Like the warning and changed-original searches, this one always looks forward.
    goTo(RowStepper::next(m_editor.currentRow(), m_session.store().rowCount(), true,
                          [this](int row) { return m_session.passesFilter(row) && m_session.spelling().has(row); }));
}

} // namespace quillby
