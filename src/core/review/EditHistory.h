#pragma once

#include "ini/Result.h"
#include "job/JobStore.h"

#include <QList>
#include <QObject>
#include <QStringList>

namespace quillby {

// Undo and redo of committed translations: each successful write of the store (one edit, or
// a whole batch such as a global replace) is one step. Undoing a step is itself a write
// through the store, of the texts it replaced, so it can fail like any write; a failed step
// stays where it was. A new job or a reload forgets every step.
class EditHistory : public QObject
{
    Q_OBJECT

public:
    struct Step
    {
        QList<int> rows;
        QStringList before;
        QStringList after;
        RowState state; // what the rows became when the step was written
    };

    explicit EditHistory(JobStore* store, QObject* parent = nullptr);

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    const QList<Step>& undoSteps() const { return m_undo; }
    const QList<Step>& redoSteps() const { return m_redo; }

    Result undo();
    Result redo();
    void clear();

signals:
    void changed();

private:
    void record(const QList<JobStore::Change>& changes, RowState state);
    Result apply(const Step& step, bool forward);

    JobStore* m_store; // not owned
    QList<Step> m_undo;
    QList<Step> m_redo;
    bool m_applying = false;
};

} // namespace quillby
