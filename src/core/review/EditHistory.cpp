/*
 * Keeps an undo list and a redo list of steps, built from the store's written and rewritten
 * signals, and replays a step by writing its texts or file bytes back through the store. A step is
 * recorded only while no step is being applied, and each new step empties the redo list. undo()
 * and redo() first let pending writes finish, then apply the last step of their list and move it
 * to the other list only when that write succeeds. A reset of the store's rows forgets every step.
 */
#include "review/EditHistory.h"

#include <QCoreApplication>

namespace quillby {

EditHistory::EditHistory(JobStore* store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    connect(store, &JobStore::written, this, &EditHistory::record);
    connect(store, &JobStore::rewritten, this, &EditHistory::recordFile);
    // Steps hold row numbers, which mean nothing once the rows are reset, so a reset drops every
    // step.
    connect(store, &JobStore::rowsReset, this, &EditHistory::clear);
    // canUndo() also depends on the store's isSaving(), so a change in saving must be announced as
    // well.
    connect(store, &JobStore::savingChanged, this, &EditHistory::changed);
}

void EditHistory::clear()
{
    // Nothing to forget, so no changed() signal is sent.
    if (m_undo.isEmpty() && m_redo.isEmpty())
        return;
    m_undo.clear();
    m_redo.clear();
    emit changed();
}

void EditHistory::record(const QList<JobStore::Change>& changes, RowState state)
{
    // The store's written or rewritten signals raised by an undo or redo's own write come back
    // here; recording them would push a new step and empty the redo list.
    if (m_applying)
        return;
    Step step;
    step.state = state;
    for (const JobStore::Change& change : changes) {
        step.rows.append(change.row);
        step.before.append(change.before);
        step.after.append(change.after);
    }
    m_undo.append(std::move(step));
    // A new step starts a new line of history, so the steps that were undone can no longer be
    // redone.
    m_redo.clear();
    emit changed();
}

void EditHistory::recordFile(const JobStore::FileVersion& before, const JobStore::FileVersion& after)
{
    if (m_applying)
        return;
    Step step;
    step.state = RowState::Edited;
    step.wholeFile = true;
    step.fileBefore = before;
    step.fileAfter = after;
    m_undo.append(std::move(step));
    m_redo.clear();
    emit changed();
}

Result EditHistory::applyFile(const Step& step, bool forward, const Confirm& confirm)
{
    // The file must still be as the step left it: undo expects fileAfter, and redo expects
    // fileBefore, which is what the undo put back.
    const JobStore::FileVersion& expected = forward ? step.fileBefore : step.fileAfter;
    JobStore::FileVersion now;
    if (Result read = m_store->readTranslationFile(now); !read)
        return read;
    // A difference means some other write changed the file since the step was taken or undone.
    if (now != expected) {
        const QString question =
            forward ? QCoreApplication::translate("EditHistory",
                                                  "The translated file has changed since the purge was taken back. "
                                                  "Purge it again anyway? The changes made since would be lost.",
                                                  "RedoPurgeChanged")
                    : QCoreApplication::translate("EditHistory",
                                                  "The translated file has changed since the purge. Put back the "
                                                  "file as it was before the purge anyway? The changes made since "
                                                  "would be lost.",
                                                  "UndoPurgeChanged");
        // Without a confirm callback the answer counts as no, so callers that pass none never
        // write over a changed file.
        if (!confirm || !confirm(question))
            return Result::failure(
                QCoreApplication::translate("EditHistory", "The translated file was left as it is.", "UndoPurgeKept"));
    }
    m_applying = true;
    Result result = m_store->restoreTranslationFile(forward ? step.fileAfter : step.fileBefore);
    m_applying = false;
    return result;
}

Result EditHistory::apply(const Step& step, bool forward, const Confirm& confirm)
{
    if (step.wholeFile)
        return applyFile(step, forward, confirm);
    const QStringList& texts = forward ? step.after : step.before;
    // A row whose last write failed holds the only copy of what was typed; writing over it
    // would lose that text. Trying the same step again is fine.
    for (qsizetype i = 0; i < step.rows.size(); ++i) {
        // A row that is no longer a key row stops the whole step before anything is written.
        if (!m_store->isKeyRow(step.rows[i]))
            return Result::failure(
                QCoreApplication::translate("EditHistory", "The job has changed since this step.", "UndoJobChanged"));
        const JobRow& target = m_store->row(step.rows[i]);
        // A NotSaved row is refused only when its unsaved text differs from the one to be written;
        // the same text is a retry of this step.
        if (target.state == RowState::NotSaved && target.unsavedText != texts[i])
            return Result::failure(QCoreApplication::translate("EditHistory",
                                                               "The translation of %1\\%2 is not saved yet. Save it "
                                                               "again before you undo or redo.",
                                                               "UndoRowNotSaved")
                                       .arg(target.section, target.key));
    }
    // Undo always leaves the rows Edited, while redo restores the recorded state, such as what a
    // batch like a global replace left them in.
    const RowState state = forward ? step.state : RowState::Edited;
    m_applying = true;
    Result result = Result::success();
    // One row goes through setTranslation, several through one setTranslations call.
    if (step.rows.size() == 1) {
        result = m_store->setTranslation(step.rows.first(), texts.first(), state);
    } else {
        QList<JobStore::Edit> edits;
        edits.reserve(step.rows.size());
        for (qsizetype i = 0; i < step.rows.size(); ++i)
            edits.append({step.rows[i], texts[i]});
        result = m_store->setTranslations(edits, state);
    }
    m_applying = false;
    return result;
}

Result EditHistory::undo(const Confirm& confirm)
{
    // A commit still on its way to the disk is the step to take back.
    m_store->finishWrites();
    // An empty list is not an error: the call simply does nothing.
    if (m_undo.isEmpty())
        return Result::success();
    Result result = apply(m_undo.last(), false, confirm);
    if (result) {
        // The step moves to the redo list only on success; a failed undo leaves it last in the
        // undo list.
        m_redo.append(m_undo.takeLast());
        emit changed();
    }
    return result;
}

Result EditHistory::redo(const Confirm& confirm)
{
    // Like undo(), a pending write is finished first so the redo list is not changed under it.
    m_store->finishWrites();
    if (m_redo.isEmpty())
        return Result::success();
    Result result = apply(m_redo.last(), true, confirm);
    if (result) {
        m_undo.append(m_redo.takeLast());
        emit changed();
    }
    return result;
}

} // namespace quillby
