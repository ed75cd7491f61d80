#pragma once

#include "ini/Result.h"
#include "session/RecoveryFile.h"

#include <QList>
#include <QObject>
#include <QSet>

namespace quillby {

class JobStore;

// Keeps the store's rows whose write failed in the recovery file of the translated file,
// from the moment a write fails until one succeeds, so that a logout, a crash or a close
// that the user allowed does not lose what was typed. A job whose translated file already
// has kept rows holds them as waiting until the user puts them back or discards them; until
// then the file is only added to.
class RecoveryKeeper : public QObject
{
    Q_OBJECT

public:
    explicit RecoveryKeeper(JobStore* store, QObject* parent = nullptr);

    // Where recovery files live; "" keeps nothing. Takes effect at the next load.
    void setFolder(const QString& folder) { m_folder = folder; }
    bool isOn() const { return !m_folder.isEmpty(); }
    QString path() const { return m_path; }

    // Rows an earlier run kept for this translated file, waiting for the user's choice.
    const QList<RecoveryFile::Row>& waiting() const { return m_waiting; }
    // Whether this run kept the waiting rows, before it loaded the job again: no end of the
    // program left them.
    bool waitingKeptThisRun() const { return m_waitingKeptThisRun; }
    // Why the kept rows could not be read at the load; "" when they could.
    const QString& readProblem() const { return m_readProblem; }

    // Shows each waiting row again as not saved, with its text and error. Rows whose key
    // the original no longer has stay in the file. Returns how many rows were put back.
    int putBack();
    // Forgets the waiting rows.
    Result discard();

    // Writes the file now, with extra rows (text typed but never committed) besides the
    // rows not saved and the waiting ones.
    Result writeNow(const QList<RecoveryFile::Row>& extra = {});

private:
    void reset();
    void rowChanged(int row);

    JobStore* m_store; // not owned
    QString m_folder;
    QString m_path;
    QString m_translationFile;
    QString m_readProblem;
    QSet<int> m_notSaved;
    QList<RecoveryFile::Row> m_waiting;
    QList<RecoveryFile::Row> m_orphans; // put back, but their keys are gone
    QSet<QString> m_keptThisRun;        // recovery files this run has written rows to
    bool m_waitingKeptThisRun = false;
};

} // namespace quillby
