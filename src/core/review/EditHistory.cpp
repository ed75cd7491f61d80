#include "review/EditHistory.h"

#include <QCoreApplication>

namespace quillby {

EditHistory::EditHistory(JobStore* store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    connect(store, &JobStore::written, this, &EditHistory::record);
    connect(store, &JobStore::rowsReset, this, &EditHistory::clear);
}

void EditHistory::clear()
{
    if (m_undo.isEmpty() && m_redo.isEmpty())
        return;
    m_undo.clear();
    m_redo.clear();
    emit changed();
}

void EditHistory::record(const QList<JobStore::Change>& changes, RowState state)
{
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
    m_redo.clear();
    emit changed();
}

Result EditHistory::apply(const Step& step, bool forward)
{
    const QStringList& texts = forward ? step.after : step.before;
    // A row whose last write failed holds the only copy of what was typed; writing over it
    // would lose that text. Trying the same step again is fine.
    for (qsizetype i = 0; i < step.rows.size(); ++i) {
        if (!m_store->isKeyRow(step.rows[i]))
            return Result::failure(QCoreApplication::translate("EditHistory", "The job has changed since this step."));
        const JobRow& target = m_store->row(step.rows[i]);
        if (target.state == RowState::NotSaved && target.unsavedText != texts[i])
            return Result::failure(QCoreApplication::translate("EditHistory",
                                                               "The translation of %1\\%2 is not saved yet. Save it "
                                                               "again before you undo or redo.")
                                       .arg(target.section, target.key));
    }
    const RowState state = forward ? step.state : RowState::Edited;
    m_applying = true;
    Result result = Result::success();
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

Result EditHistory::undo()
{
    if (m_undo.isEmpty())
        return Result::success();
    Result result = apply(m_undo.last(), false);
    if (result) {
        m_redo.append(m_undo.takeLast());
        emit changed();
    }
    return result;
}

Result EditHistory::redo()
{
    if (m_redo.isEmpty())
        return Result::success();
    Result result = apply(m_redo.last(), true);
    if (result) {
        m_undo.append(m_redo.takeLast());
        emit changed();
    }
    return result;
}

} // namespace quillby
