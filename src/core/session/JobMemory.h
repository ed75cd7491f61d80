#pragma once

#include "ini/Result.h"
#include "job/JobStore.h"
#include "memory/MemoryService.h"
#include "memory/MemoryUnit.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

namespace quillby {

class JobSession;
class OriginalChanges;

// The session's side of the translation memory: each load hands the job's translated keys
// to the memory and marks the rows whose original changed since, as it answers; each
// successful write confirms the rows it wrote. Without a memory nothing is marked.
class JobMemory : public QObject
{
    Q_OBJECT

public:
    JobMemory(JobSession& session, OriginalChanges& changes);

    // Not owned; nullptr for none. Takes effect at the next load.
    void setService(MemoryService* service);
    MemoryService* service() const { return m_service; }

    // The loaded job's target language and translated file, as the memory knows them.
    const QString& language() const { return m_language; }
    // The unit a key row would give: its original and translation as they are now.
    MemoryUnit unitOf(int row) const;

    // Takes the row's translation as made for its original as it is now, and clears its mark.
    Result confirm(int row);

private:
    void loaded();
    void written(const QList<JobStore::Change>& changes);
    void scanned(int load, const QHash<qsizetype, QString>& changed);
    // Translated, or marked identical on purpose, with something to translate.
    bool counts(int row) const;

    JobSession& m_session;
    OriginalChanges& m_changes;
    QPointer<MemoryService> m_service;
    int m_load = 0;
    QList<int> m_loadRows; // the row of each unit of the last load
    QString m_language;
    QString m_file;
};

} // namespace quillby
