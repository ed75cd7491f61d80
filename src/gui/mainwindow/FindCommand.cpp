/*
 * Runs Find First and Find Next. Each call commits any pending edit and asks RowSearch for the
 * next matching row from m_findStartRow. It then moves the grid there and keeps the following row
 * as the start for the next call.
 */
#include "mainwindow/FindCommand.h"

#include "app/InputBox.h"
#include "grid/Grid.h"
#include "job/RowSearch.h"
#include "mainwindow/RowEditing.h"
#include "session/JobSession.h"
#include "session/SessionOptions.h"

#include <QCoreApplication>
#include <QWidget>

namespace quillby {

FindCommand::FindCommand(JobSession& session, Grid* grid, RowEditing* editing, QWidget* window)
    : QObject(window)
    , m_session(session)
    , m_grid(grid)
    , m_editing(editing)
    , m_window(window)
{}

void FindCommand::menFind(int index)
{
    // The search reads the store: an edit still open must be in it first.
    m_editing->commitPending();
    // The prompt offers the last text as its default, and every newly asked text starts again from
    // row 1.
    if (index == 0 || m_findText.isEmpty()) {
        m_findText = InputBox::show(m_window, QCoreApplication::translate("FindCommand", "What?", "FindPrompt"),
                                    QCoreApplication::translate("FindCommand", "Find", "FindCaption"), m_findText);
        m_findStartRow = 1;
    }

    // A result of 0 counts as no match; a match at row 7 moves the grid there and makes the next
    // Find Next start at row 8.
    const int found = RowSearch::findRow(m_session.store(), m_session.options().findInTranslation() ? 1 : 0, m_findText,
                                         m_findStartRow);
    if (found) {
        m_grid->SetRow(found);
        m_grid->ShowCell(found, 1);
        m_findStartRow = found + 1;
    } else {
        // Nothing found: the next search wraps to row 1.
        m_findStartRow = 1;
    }
    m_grid->SetFocus();
}

void FindCommand::menWhere(int index)
{
    m_session.options().set(SessionOptions::FindInTranslation, index == 1);
    menFind(0);
}

} // namespace quillby
