#pragma once

#include "session/EditorPort.h"

#include <QObject>
#include <QString>

namespace quillby {

class CommandHost;
class JobSession;

// The rules of committing a translation, without widgets.
//
// The box shows the current row's translation and belongs to that row: what the user
// changed in it is committed when the box is left, on Enter, and before the box shows
// another row. A commit writes through the store when the text differs from what the file
// holds for the key, or when the row's last write failed. A write that fails is never shown
// as saved: the row keeps the typed text as not saved, the user is told which key failed
// and why, and failed() lets a move that Enter queued be taken back.
class EditSession : public QObject
{
    Q_OBJECT

public:
    EditSession(JobSession& session, EditorPort& editor, CommandHost& host, QObject* parent = nullptr);

    // The row whose translation the box shows, and so the row its change is for.
    int boxRow() const { return m_boxRow; }
    // Whether the box's text may be edited there: not too long to lay out. On a section row
    // the box is empty, and what is typed there is dropped when it is committed.
    bool boxEditable() const { return m_boxEditable; }
    static bool editableInBox(const QString& text);

    // The current row changed: the box's change is committed for the row it showed, then the
    // box shows the new row.
    void showRow(int row);
    // Writes text as a key row's translation when it differs from what the file holds or the
    // row is not saved; false when the write failed, which the user has been told.
    bool commit(int row, const QString& text);
    // Commits the box's change, if any; an emptied box is not written, as leaving it empty
    // may be a slip (Enter writes it).
    bool commitBox();
    // Enter in the box: commits its change (and tries a row not saved again). With next, the
    // following row becomes current and the box keeps the focus with its text selected;
    // without, the grid takes the focus. A failed write stays on its row.
    void enterInBox(bool next);
    // Enter in the grid, no cell being edited: a row whose write failed is tried again with
    // its text, as Enter in the box would; false when it failed again (the user was told).
    bool enterInGrid(int row);
    // Escape: the box shows its row's text again.
    void revertBox();

    // Whether the row was reached by the move after a commit (Ctrl+Enter, or Enter with Move
    // After Enter) and nothing moved since: the translator has not dealt with it yet, so the
    // next untranslated row counts from it.
    bool reachedByCommit(int row) const { return row != 0 && row == m_reachedByCommit; }
    void setReachedByCommit(int row) { m_reachedByCommit = row; }

signals:
    // A commit's write failed; the row keeps what was typed, marked not saved.
    void failed(int row);

private:
    void showInBox(int row, EditorPort::Cursor cursor = EditorPort::Cursor::Start);
    void rowChanged(int row);
    void writeFailed(const QList<int>& rows, const QString& error);
    void tellNotSaved(int row, const QString& error);

    JobSession& m_session;
    EditorPort& m_editor;
    CommandHost& m_host;
    int m_boxRow = 0;
    bool m_boxEditable = false;
    int m_reachedByCommit = 0;
};

} // namespace quillby
