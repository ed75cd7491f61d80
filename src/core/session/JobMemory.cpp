/*
 * Links a loaded job to a translation memory service. Each load bumps a load number, sends the
 * counted key rows as units with that number, and remembers which row each unit came from. The
 * service's scanned answer is keyed by unit index, so it is mapped back to rows and handed to
 * OriginalChanges as their marks. After each store write, the written rows lose their marks and
 * are recorded or forgotten by section and key. confirm records one marked row's current unit and
 * clears its mark.
 */
#include "session/JobMemory.h"

#include "memory/MemoryService.h"
#include "review/OriginalChanges.h"
#include "session/JobSession.h"
#include "spelling/TargetLanguage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

namespace quillby {

JobMemory::JobMemory(JobSession& session, OriginalChanges& changes)
    : QObject(&session)
    , m_session(session)
    , m_changes(changes)
{
    connect(&session, &JobSession::loaded, this, &JobMemory::loaded);
    connect(&session.store(), &JobStore::written, this,
            [this](const QList<JobStore::Change>& written) { this->written(written); });
}

void JobMemory::setService(MemoryService* service)
{
    // The old service's scanned answers must no longer reach this object.
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    if (service)
        connect(service, &MemoryService::scanned, this, &JobMemory::scanned);
}

bool JobMemory::counts(int row) const
{
    const JobStore& store = m_session.store();
    if (!store.isKeyRow(row) || !store.row(row).needsTranslation())
        return false;
    return store.row(row).isTranslated() || m_session.isMarked(row);
}

MemoryUnit JobMemory::unitOf(int row) const
{
    const JobRow& target = m_session.store().row(row);
    return {target.original,
            target.translation,
            m_language,
            m_file,
            target.section,
            target.key,
            QDateTime::currentSecsSinceEpoch()};
}

void JobMemory::loaded()
{
    // The load number lets scanned drop an answer that belongs to an earlier load.
    ++m_load;
    m_loadRows.clear();
    // Reset before the early return, so the last job's marks go even when nothing is sent to a
    // memory.
    m_changes.reset();
    const JobStore& store = m_session.store();
    m_language = TargetLanguage::ofJob(store);
    m_file = QFileInfo(store.job().TranslationFile).absoluteFilePath();
    // A job that may not be written is no translator's work to learn from.
    if (!m_service || !store.readOnlyReason().isEmpty() || !Job::isChosen(store.job().TranslationFile))
        return;
    QList<MemoryUnit> units;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Rows are numbered from 1; m_loadRows[i] is the row of units[i].
    for (int row = 1; row <= store.rowCount(); ++row) {
        if (!counts(row))
            continue;
        const JobRow& target = store.row(row);
        units.append({target.original, target.translation, m_language, m_file, target.section, target.key, now});
        m_loadRows.append(row);
    }
    m_service->recordLoad(m_load, units);
}

void JobMemory::scanned(int load, const QHash<qsizetype, QString>& changed)
{
    if (load != m_load)
        return;
    QHash<int, QString> rows;
    rows.reserve(changed.size());
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        // The hash key is a unit's index in the last load's list: index 3 gives the row of the
        // fourth unit sent.
        const int row = m_loadRows.value(it.key());
        // A row written while the memory looked has been confirmed since.
        if (m_session.store().isKeyRow(row) && m_session.store().row(row).state != RowState::Edited &&
            m_session.store().row(row).state != RowState::Replaced)
            rows.insert(row, it.value());
    }
    m_changes.reset(std::move(rows));
}

void JobMemory::written(const QList<JobStore::Change>& changes)
{
    QList<MemoryUnit> units;
    QList<QPair<QString, QString>> gone;
    for (const JobStore::Change& change : changes) {
        // Every written row loses its mark, key row or not, before the memory is told anything.
        m_changes.clear(change.row);
        if (!m_session.store().isKeyRow(change.row))
            continue;
        // A row that still counts is recorded anew; one that no longer does, for example a
        // translation erased back to nothing, is forgotten by section and key.
        if (counts(change.row)) {
            units.append(unitOf(change.row));
        } else {
            const JobRow& target = m_session.store().row(change.row);
            gone.append({target.section, target.key});
        }
    }
    // Marks are cleared above even without a service; only the recording is skipped.
    if (!m_service)
        return;
    if (!units.isEmpty())
        m_service->record(units);
    if (!gone.isEmpty())
        m_service->forget(m_file, gone);
}

Result JobMemory::confirm(int row)
{
    // Only a row that OriginalChanges holds can be confirmed.
    if (!m_changes.has(row))
        return Result::failure(QCoreApplication::translate(
            "JobMemory", "This key's original has not changed since it was translated.", "MemoryNotChanged"));
    if (m_service)
        m_service->record({unitOf(row)});
    m_changes.clear(row);
    return Result::success();
}

} // namespace quillby
