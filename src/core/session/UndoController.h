#pragma once

namespace quillby {

class CommandHost;
class EditorPort;
class JobSession;
class RowNavigator;

// Undo and redo as the Edit menu offers them: a box holding a change being typed keeps its
// own undo of the typing, an open cell editor keeps its own too; otherwise the last committed write is
// taken back (or done again) through the store, and its row becomes current so that the
// translator sees what changed. A step that cannot be written is reported and stays.
class UndoController
{
public:
    UndoController(JobSession& session, EditorPort& editor, CommandHost& host);

    void undo() { step(false); }
    void redo() { step(true); }

private:
    void step(bool forward);

    JobSession& m_session;
    EditorPort& m_editor;
    CommandHost& m_host;
};

} // namespace quillby
