#include "session/EditSession.h"

#include "job/ShownText.h"
#include "localisation/CountedPhrase.h"
#include "session/CommandHost.h"
#include "session/EditorPort.h"
#include "session/JobSession.h"
#include "session/SessionOptions.h"

namespace quillby {

EditSession::EditSession(JobSession& session, EditorPort& editor, CommandHost& host, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_editor(editor)
    , m_host(host)
{
    connect(&session, &JobSession::loaded, this, [this] { m_boxRow = 0; });
    connect(&session, &JobSession::rowChanged, this, &EditSession::rowChanged);
    connect(&session.store(), &JobStore::writeFailed, this, &EditSession::writeFailed);
}

void EditSession::writeFailed(const QList<int>& rows, const QString& error)
{
    const JobStore& store = m_session.store();
    if (rows.isEmpty() || !store.isKeyRow(rows.first()))
        return;
    if (rows.size() == 1) {
        tellNotSaved(rows.first(), error);
        return;
    }
    const JobRow& first = store.row(rows.first());
    m_host.tell(countedText("EditSession",
                            "The translations of %1\\%2 and %n other key were not saved.\n\n%3\n\nThe texts are kept "
                            "in the table, marked as not saved, so you can correct them or copy them.|The translations "
                            "of %1\\%2 and %n other keys were not saved.\n\n%3\n\nThe texts are kept in the table, "
                            "marked as not saved, so you can correct them or copy them.",
                            "EditManyNotSaved", rows.size() - 1)
                    .arg(first.section, first.key, error),
                QString(), CommandHost::Icon::Critical);
}

void EditSession::tellNotSaved(int row, const QString& error)
{
    const JobRow& target = m_session.store().row(row);
    m_host.tell(tr("The translation of %1\\%2 was not saved.\n\n%3\n\nThe text is kept in the table, marked as not "
                   "saved, so you can correct it or copy it.",
                   "EditNotSaved")
                    .arg(target.section, target.key, error),
                QString(), CommandHost::Icon::Critical);
}

bool EditSession::editableInBox(const QString& text)
{
    // Longer texts are shown shortened, and a shortened text must never be written back.
    return text.size() <= ShownText::EditLimit;
}

void EditSession::showRow(int row)
{
    if (row != m_reachedByCommit)
        m_reachedByCommit = 0;
    if (row != m_boxRow)
        commitBox();
    showInBox(row);
}

void EditSession::showInBox(int row, EditorPort::Cursor cursor)
{
    m_boxRow = row;
    const JobStore& store = m_session.store();
    const QString text = store.isKeyRow(row) ? store.row(row).shownTranslation() : QString();
    m_boxEditable = editableInBox(text);
    m_editor.showInBox(text, m_boxEditable, cursor);
}

void EditSession::rowChanged(int row)
{
    // The box follows a write of its row (an undo, a batch) unless the user is changing it.
    if (row == m_boxRow && !m_editor.boxChanged())
        showInBox(row, EditorPort::Cursor::Kept);
}

bool EditSession::commit(int row, const QString& text)
{
    JobStore& store = m_session.store();
    if (!store.isKeyRow(row))
        return true;
    const JobRow& target = store.row(row);
    if (text == target.translation && target.state != RowState::NotSaved)
        return true;
    // A write that fails later, in the background, says so through writeFailed().
    const Result written = store.commitTranslation(row, text);
    if (written)
        return true;
    emit failed(row);
    tellNotSaved(row, written.error());
    return false;
}

bool EditSession::commitBox()
{
    if (!m_boxEditable || !m_editor.boxChanged())
        return true;
    const QString text = m_editor.boxText();
    if (text.isEmpty())
        return true;
    const int row = m_boxRow;
    // The box now stands for what the store holds; a failed write shows the typed text again.
    showInBox(row);
    return commit(row, text);
}

void EditSession::enterInBox(bool next)
{
    const int row = m_boxRow;
    const JobStore& store = m_session.store();
    // Enter also tries again a row whose last write failed.
    const bool retry = store.isKeyRow(row) && store.row(row).state == RowState::NotSaved;
    bool written = true;
    if (m_boxEditable && (m_editor.boxChanged() || retry)) {
        const QString text = m_editor.boxText();
        showInBox(row);
        written = commit(row, text);
    }
    if (!next) {
        m_editor.focusGrid();
        return;
    }
    // A failed write keeps the row, so that its text stays where it was typed. Under a
    // filter the next row is the next one it shows.
    const int to = m_session.options().filter() == RowFilter::All ? row + 1 : m_session.nextKeyRowShown(row);
    if (written && to != 0) {
        m_reachedByCommit = to;
        m_editor.setCurrentRow(to);
    }
    m_editor.selectAllInBox();
}

bool EditSession::enterInGrid(int row)
{
    const JobStore& store = m_session.store();
    if (!store.isKeyRow(row) || store.row(row).state != RowState::NotSaved)
        return true;
    return commit(row, store.row(row).unsavedText);
}

void EditSession::revertBox()
{
    showInBox(m_boxRow, EditorPort::Cursor::End);
}

} // namespace quillby
