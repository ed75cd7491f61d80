#pragma once

#include "ini/Result.h"
#include "job/Job.h"
#include "job/JobRow.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

namespace quillby {

class IniDocument;

// The one owner of the loaded job: its paths and its rows. Views (the grid's table, the
// tree) and commands read rows here, never from widget texts, and every translation is
// written through setTranslation() or setTranslations(), which change a row only from the
// result of the write.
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
    // Asked before each write with the rows about to be written; a failure stops the write
    // and becomes its result, as if the file had refused it.
    using WriteCheck = std::function<Result(const QList<Edit>& edits)>;

    explicit JobStore(QObject* parent = nullptr);
    ~JobStore() override;

    // Replaces the whole job; emits rowsReset(). safeMode: the rows were read the literal way,
    // and writes change the lines that way finds.
    void reset(const Job& job, QList<JobRow> rows, bool safeMode = false);
    bool safeMode() const { return m_safeMode; }
    // Whether any job has been loaded yet.
    bool hasJob() const { return m_hasJob; }

    const Job& job() const { return m_job; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    bool isRow(int row) const { return row >= 1 && row <= rowCount(); }
    bool isKeyRow(int row) const { return isRow(row) && m_rows[row - 1].isKey(); }
    const JobRow& row(int row) const { return m_rows[row - 1]; }
    const QList<JobRow>& rows() const { return m_rows; }
    // The row of the section that a row stands in (itself for a section row); 0 before any.
    int sectionRowOf(int row) const;

    int keyRowCount() const { return m_keyRows; }
    // Key rows whose translation differs from their original.
    int translatedCount() const { return m_translated; }
    // Key rows whose last write failed.
    int notSavedCount() const { return m_notSaved; }

    // Writes text as the translation of one key row, at once, in the way the rows were read
    // (see reset()). On success the row holds the
    // text in state `written`; on failure the file is unchanged, the row is NotSaved and keeps
    // the text with the reason, and the result says why. A section row is refused.
    Result setTranslation(int row, const QString& text, RowState written = RowState::Edited);
    // Writes many key rows as one atomic write of the translated file: all of them or none.
    // On failure no row changes at all.
    Result setTranslations(const QList<Edit>& edits, RowState written);

    void setWriteCheck(WriteCheck check) { m_writeCheck = std::move(check); }

    // The reference translation of a key row ("" when there is none). The reference file is
    // parsed once and read again only when its size or modification time has changed.
    QString referenceText(int row);

signals:
    void rowsReset();
    // A row's translation, state or error changed.
    void rowChanged(int row);
    // After each successful write (one edit, or one whole batch), with the texts it replaced.
    void written(const QList<JobStore::Change>& changes, RowState state);

private:
    Result checkWritable(const QList<Edit>& edits) const;
    Result writeFile(const QList<Edit>& edits) const;
    void store(int row, const QString& text, RowState state);
    void countRow(const JobRow& row, int sign);

    Job m_job;
    QList<JobRow> m_rows;
    int m_keyRows = 0;
    int m_translated = 0;
    WriteCheck m_writeCheck;
    int m_notSaved = 0;
    bool m_safeMode = false;
    bool m_hasJob = false;

    std::unique_ptr<IniDocument> m_reference;
    QString m_referencePath;
    qint64 m_referenceSize = -1;
    QDateTime m_referenceTime;
};

} // namespace quillby
