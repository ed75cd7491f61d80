#pragma once

#include "ini/Result.h"
#include "job/JobStore.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

namespace quillby {

// Undo and redo of committed translations: each successful write of the store (one edit, a
// whole batch such as a global replace, or a rewrite of the whole file) is one step. Undoing a step is itself a write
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
        // A rewrite of the whole file is undone by putting its bytes back, not row by row.
        bool wholeFile = false;
        JobStore::FileVersion fileBefore;
        JobStore::FileVersion fileAfter;
    };
    // Asked, with a question for the user, before a whole-file step writes over a file that
    // another program changed since; false keeps the file and the step where they are.
    using Confirm = std::function<bool(const QString& question)>;

    explicit EditHistory(JobStore* store, QObject* parent = nullptr);

    // A commit still being written is a step to come.
    bool canUndo() const { return !m_undo.isEmpty() || m_store->isSaving(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    const QList<Step>& undoSteps() const { return m_undo; }
    const QList<Step>& redoSteps() const { return m_redo; }

    Result undo(const Confirm& confirm = {});
    Result redo(const Confirm& confirm = {});
    void clear();

signals:
    void changed();

private:
    void record(const QList<JobStore::Change>& changes, RowState state);
    void recordFile(const JobStore::FileVersion& before, const JobStore::FileVersion& after);
    Result apply(const Step& step, bool forward, const Confirm& confirm);
    Result applyFile(const Step& step, bool forward, const Confirm& confirm);

    JobStore* m_store; // not owned
    QList<Step> m_undo;
    QList<Step> m_redo;
    bool m_applying = false;
};

} // namespace quillby
