#pragma once

#include "ini/Result.h"
#include "job/Job.h"
#include "job/JobRow.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>

#include <functional>
#include <memory>

namespace quillby {

class DocumentCache;
class IniDocument;
class TranslationWriter;

// The one owner of the loaded job's rows and the one path of every write of the translated
// file. Views and commands read rows here, never from widget texts; every write goes
// through setTranslation(), setTranslations() or rewriteTranslation(), which run the same
// checks, keep the same parse of the file, change a row only from the result of the write
// and report it by the same signals.
//
// Rows are numbered from 1, as the grid's data rows and the tree's nodes are.
class JobStore : public QObject
{
    Q_OBJECT

public:
    struct Edit
    {
        int row;
        QString text;
    };
    // A row's translation before and after a successful write.
    struct Change
    {
        int row;
        QString before;
        QString after;
    };
    // Asked before each write with the rows whose text it changes; a failure stops the write
    // and becomes its result, as if the file had refused it.
    using WriteCheck = std::function<Result(const QList<Edit>& edits)>;
    // The translated file's bytes at one moment; a file that does not exist has none.
    struct FileVersion
    {
        bool exists = false;
        QByteArray bytes;
        bool operator==(const FileVersion& other) const = default;
    };
    // A whole new translated file, and the text it gives each key row it writes.
    struct Rewrite
    {
        FileVersion before; // the file as it is when the build starts, filled in by the store
        std::unique_ptr<IniDocument> document;
        QList<Edit> rows;
        // Rows whose text in the file changes though the store's text for them does not,
        // since another program changed the file: the checks see them too.
        QList<Edit> overwrites;
        // Rows whose text is the file's own as it was read for the build: they take the state
        // a load gives them, not that of a write of ours.
        QSet<int> asRead;
    };
    using RewriteBuilder = std::function<Result(Rewrite& rewrite)>;

    // documents: the parses kept between writes; without one the store keeps its own.
    explicit JobStore(QObject* parent = nullptr, DocumentCache* documents = nullptr);
    ~JobStore() override;

    // Replaces the whole job; emits rowsReset(). safeMode: the rows were read the literal way,
    // and writes change the lines that way finds. A job whose translated file is its original
    // or its reference is read-only: every write is refused.
    // targetLanguage: the translated file's language as chosen for the job ("it", "de_DE"),
    // or "" to guess it from the file.
    void reset(const Job& job, QList<JobRow> rows, bool safeMode = false, const QString& targetLanguage = QString());
    bool safeMode() const { return m_safeMode; }
    // The load's parse of the translated file and the bytes it was made from: the first write
    // uses it while the file still holds those bytes.
    void adoptTranslationParse(QByteArray bytes, IniDocument document);
    // Why no write may reach the translated file; "" when writes may go ahead.
    const QString& readOnlyReason() const { return m_readOnly; }
    // Whether any job has been loaded yet.
    bool hasJob() const { return m_hasJob; }

    const Job& job() const { return m_job; }
    // The language chosen for the job's translated file; "" when none is (see
    // TargetLanguage::ofJob for the language it is in).
    const QString& targetLanguage() const { return m_targetLanguage; }
    // Emits targetLanguageChanged() when it is another.
    void setTargetLanguage(const QString& language);
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    bool isRow(int row) const { return row >= 1 && row <= rowCount(); }
    bool isKeyRow(int row) const { return isRow(row) && m_rows[row - 1].isKey(); }
    const JobRow& row(int row) const { return m_rows[row - 1]; }
    const QList<JobRow>& rows() const { return m_rows; }
    int keyRowCount() const { return m_keyRows; }
    // Key rows whose last write failed.
    int notSavedCount() const { return m_notSaved; }

    // Writes text as the translation of one key row, at once, in the way the rows were read
    // (see reset()). On success the row holds the
    // text in state `written`; on failure the file is unchanged, the row is NotSaved and keeps
    // the text with the reason, and the result says why. A section row is refused.
    Result setTranslation(int row, const QString& text, RowState written = RowState::Edited);
    // Commits text typed as the translation of one key row. With writes in the background the
    // row shows the text at once and the write follows on the writer's thread: its failure
    // comes later, by writeFailed(), and marks exactly the rows it carried as not saved.
    // Without, it is setTranslation(). A refusal known at once is the result.
    Result commitTranslation(int row, const QString& text);
    // Whether commits are written on a thread of their own (literal writes never are).
    void setWritesInBackground(bool on);
    // Whether a commit of the row is waiting for its write.
    bool isSaving(int row) const { return m_pending.contains(row); }
    bool isSaving() const { return !m_pending.isEmpty(); }
    // Waits until every commit is written or has failed, and brings the rows up to date,
    // asking through the write checks where a write found another program's change. false
    // when the time ran out first (timeoutMs < 0: no limit). Every other write, every reset
    // and every read of the file waits so first.
    bool finishWrites(int timeoutMs = -1);
    // For an end that cannot ask: waits up to waitMs for the queue to be written, then every
    // commit not written becomes a row not saved, with the reason. A write already running
    // may still land.
    void abandonWrites(const QString& reason, int waitMs);
    // Shows text as a key row's translation not saved, with the reason, without writing:
    // for text typed in an earlier run whose write failed.
    void keepUnsaved(int row, const QString& text, const QString& error);
    // Writes many key rows as one atomic write of the translated file: all of them or none.
    // On failure no row changes at all.
    Result setTranslations(const QList<Edit>& edits, RowState written);

    // Replaces the whole translated file with what build() makes, in one atomic write on the
    // path of every other write: the checks see the rows whose text changes, and on success
    // each row the rewrite lists holds its text (a row not saved before is saved now, in
    // state `written`, when the text is the one typed), and rewritten() reports the file's
    // bytes before and after for an undo of the whole. On failure nothing changes.
    Result rewriteTranslation(const RewriteBuilder& build, RowState written = RowState::Edited);

    // The translated file's bytes as they are on disk now.
    Result readTranslationFile(FileVersion& version) const;
    // Puts the translated file back to a version rewritten() reported, in one atomic write
    // (or removes it, for a version where it did not exist), after the write checks with no
    // rows. Each key row then holds the file's text as a load would read it; a row not saved
    // keeps what was typed. On failure nothing changes.
    Result restoreTranslationFile(const FileVersion& version);

    // Checks run before every write in the order they were added; returns the id that
    // removes the check again.
    int addWriteCheck(WriteCheck check);
    void removeWriteCheck(int id);

    // The reference translation of a key row ("" when there is none). The reference file is
    // parsed once and read again only when its size or modification time has changed.
    QString referenceText(int row);

signals:
    void rowsReset();
    void targetLanguageChanged();
    // A row's translation, state or error changed.
    void rowChanged(int row);
    // After each successful write (one edit, one batch, one rewrite) that changed rows, with
    // the texts it replaced.
    void written(const QList<JobStore::Change>& changes, RowState state);
    // After each successful rewriteTranslation(), with the file's bytes before and after it.
    void rewritten(const JobStore::FileVersion& before, const JobStore::FileVersion& after);
    // After each successful write of the translated file, whatever it changed.
    void fileWritten();
    // A commit written in the background failed: its rows are not saved now, with the reason.
    void writeFailed(const QList<int>& rows, const QString& error);
    // A background write found another program's change to other keys in the file and kept it.
    void changedElsewhere();
    // Whether commits are waiting for their writes.
    void savingChanged(bool saving);

private:
    // What a row held before its first commit still waiting for its write.
    struct Pending
    {
        QString translation;
        RowState state = RowState::Untranslated;
        QString unsavedText;
        QString error;
        QString lastText; // the text of its latest commit
        int commits = 0;
    };

    Result checkWritable(const QList<Edit>& edits) const;
    // The rows are keys and the file may be written, before any check of its contents.
    Result checkTarget(const QList<Edit>& edits) const;
    void fileWrittenHere();
    // Whether a write of text would fail for a reason seen without writing.
    bool writeFailsAtOnce(const QString& text) const;
    void takeReports();
    void restoreBeforeCommits(int row);
    Result writeFile(const QList<Edit>& edits);
    void store(int row, const QString& text, RowState state);
    void countRow(const JobRow& row, int sign);

    Job m_job;
    QString m_targetLanguage;
    QList<JobRow> m_rows;
    int m_keyRows = 0;
    QList<QPair<int, WriteCheck>> m_writeChecks;
    int m_nextCheckId = 1;
    std::unique_ptr<DocumentCache> m_ownDocuments;
    DocumentCache* m_documents; // not owned unless it is m_ownDocuments
    int m_notSaved = 0;
    bool m_safeMode = false;
    QString m_readOnly;
    bool m_hasJob = false;

    std::unique_ptr<TranslationWriter> m_writer; // while writes go in the background
    QHash<int, Pending> m_pending;
    bool m_takingReports = false;
    QString m_abandonReason; // not null while giving up: no report asks anything

    std::unique_ptr<IniDocument> m_reference;
    QString m_referencePath;
    qint64 m_referenceSize = -1;
    QDateTime m_referenceTime;
};

} // namespace quillby
