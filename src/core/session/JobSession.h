#pragma once

#include "ini/Result.h"
#include "job/Job.h"
#include "job/JobStore.h"
#include "review/FileChangeDetector.h"
#include "review/IdenticalMarks.h"

#include <QObject>

#include <QStringList>
#include <functional>

namespace quillby {

class CommandHost;
class EditHistory;
class JobMemory;
class JobProgress;
class MemoryService;
class OriginalChanges;
class RecoveryKeeper;
class RowSpelling;
class RowWarnings;
class SessionOptions;

// One job being edited: the store with its rows, and everything kept about them (the marks
// of keys identical on purpose, the progress counts, the checks' warnings, the spelling
// mistakes, the undo history, the watch on the job's files) together with the session's
// options. It is the one owner of
// a row's state: views and rules read rows here and change them only through the store,
// whose writes it checks against other programs' changes.
//
// When the store's rows change, the session brings every part up to date in a fixed order
// (marks, counts, warnings, spelling, history, file watch) and only then tells its own listeners, so
// that a view never sees a row whose counts or warnings are not yet known.
class JobSession : public QObject
{
    Q_OBJECT

public:
    explicit JobSession(QObject* parent = nullptr);
    ~JobSession() override;

    JobStore& store() { return *m_store; }
    const JobStore& store() const { return *m_store; }
    SessionOptions& options() { return *m_options; }
    const SessionOptions& options() const { return *m_options; }
    const JobProgress& progress() const { return *m_progress; }
    const RowWarnings& warnings() const { return *m_warnings; }
    RowSpelling& spelling() { return *m_spelling; }
    const RowSpelling& spelling() const { return *m_spelling; }
    EditHistory& history() { return *m_history; }
    FileChangeDetector& detector() { return *m_detector; }
    RecoveryKeeper& recovery() { return *m_recovery; }
    const IdenticalMarks& marks() const { return m_marks; }
    // Key rows whose original changed since the memory last saw them translated.
    const OriginalChanges& originalChanges() const { return *m_originalChanges; }
    JobMemory& memory() { return *m_memory; }
    // The translation memory the session fills and asks; not owned, nullptr for none. Takes
    // effect at the next load.
    void setMemoryService(MemoryService* service);

    // The job's paths as chosen (read from the settings, or taken from the job dialog),
    // whether or not they could be loaded.
    const Job& chosenJob() const { return m_chosen; }
    void setChosenJob(const Job& job) { m_chosen = job; }

    // Where the session asks before overwriting another program's change; not owned. Without
    // one, such a write is refused.
    void setHost(CommandHost* host) { m_host = host; }

    // Reads the job's files (the literal way in safe mode) and makes them the session's rows.
    // Returns false, changing nothing, when the original does not exist; problems receives
    // sentences on the files that could not be used. targetLanguage: the language chosen for
    // the translated file, "" to guess it. whileReading, when given, is called on this thread
    // while another reads the files.
    bool read(const Job& job, QStringList* problems = nullptr, const QString& targetLanguage = QString(),
              const std::function<void(int percent)>& whileReading = {});

    // A key row that is translated, or marked while it equals its original.
    bool isDone(int row) const;
    bool isMarked(int row) const;
    // "Section\Key" for a key row, the section's name for a section row.
    QString pathOf(int row) const;
    // What a row's cells say in their tooltips: why it is not saved, and in the translation
    // cell what the checks found; "" when nothing.
    QString noteOf(int row, bool translationCell = true) const;

    // Whether a key row passes the filter of the options, so that moves may go there.
    bool passesFilter(int row) const;
    // The first key row after `row` that passes the filter; 0 when there is none.
    int nextKeyRowShown(int row) const;

    // Sets or clears a key row's mark, writing the marks file at once.
    Result setMarked(int row, bool marked);
    // Keeps a row's translation for the original it has now, which changed since it was
    // translated, and clears its mark.
    Result confirmTranslation(int row);

signals:
    // A new set of rows, with every part up to date.
    void loaded();
    // A row's text, state, counts or warnings changed.
    void rowChanged(int row);
    // Marks changed, which may change the counts of many rows.
    void marksChanged();
    void historyChanged();
    // Another program changed one of the job's files.
    void fileChanged(quillby::FileChangeDetector::File file);
    // The user chose to load the job again rather than write into a file that has gone;
    // after the write that asked has ended.
    void reloadWanted();

private:
    void afterReset();
    Result checkOtherPrograms(const QList<JobStore::Edit>& edits);
    // Before a write into a translated file that another program deleted or renamed since it
    // was read or written: a write would make a new file of a few keys, without the rest
    // the table shows.
    Result checkVanished();
    // Every key row's translation as the table has it, in the original's order, as a new file.
    Result writeWholeTable();

    JobStore* m_store;
    SessionOptions* m_options;
    Job m_chosen;
    IdenticalMarks m_marks;
    JobProgress* m_progress = nullptr;
    RowWarnings* m_warnings = nullptr;
    RowSpelling* m_spelling = nullptr;
    EditHistory* m_history = nullptr;
    FileChangeDetector* m_detector = nullptr;
    RecoveryKeeper* m_recovery = nullptr;
    OriginalChanges* m_originalChanges = nullptr;
    JobMemory* m_memory = nullptr;
    CommandHost* m_host = nullptr;   // not owned
    bool m_translationKnown = false; // the file existed when it was last read or written
    bool m_writingWholeTable = false;
};

} // namespace quillby
