#pragma once

#include "ini/Result.h"
#include "review/FlaggedRows.h"
#include "spelling/SpellChecker.h"

#include <QList>
#include <QObject>
#include <QSet>

#include <atomic>
#include <memory>

class QThread;

namespace quillby {

class JobStore;

// The misspelled words of every key row, with the job's dictionary: at each load the
// dictionary of the translated file's language is opened and the whole job checked, both on a
// thread of its own, so that the window shows at once; each row the store changes is checked
// again at once. Views paint from what is found here and never check a word themselves.
class RowSpelling : public QObject, public FlaggedRows
{
    Q_OBJECT

public:
    // Where a misspelled word stands in a row's shown translation, an accelerator included.
    struct Span
    {
        qint32 start = 0;
        qint32 length = 0;
        bool operator==(const Span& other) const = default;
    };

    // wordsFolder: where the user's words are kept; "" for the program's data folder.
    explicit RowSpelling(const JobStore* store, QObject* parent = nullptr, const QString& wordsFolder = QString());
    ~RowSpelling() override;

    // The dictionary; ask it from any thread, change it only through this class.
    const SpellChecker& checker() const { return m_checker; }
    // The language the job is checked in ("" when it is not known), and why the check is off
    // when it is: no language, or no dictionary for it. Both as of the last load; a dictionary
    // that cannot be read is told once its check has ended (dictionaryChanged()).
    const QString& language() const { return m_language; }
    const QString& problem() const { return m_problem; }

    bool has(int row) const override { return !spans(row).isEmpty(); }
    QList<Span> spans(int row) const;
    // Rows with at least one misspelled word that the check has found so far.
    int count() const { return m_count; }
    // The whole job's check is still running; rows it has not reached have no spans yet.
    bool isChecking() const { return m_thread != nullptr; }

    // Adds a word to the user's list for the language, or accepts it for this job, and
    // checks again the rows it was found in.
    Result addToDictionary(const QString& word);
    void ignore(const QString& word);

    // Opens the dictionary for the job's language, when it is another, and checks the job.
    void reopen();
    void checkAll();
    void checkRow(int row);
    // Waits for the whole job's check to end and takes its results: for a caller that cannot
    // go back to the event loop.
    void finishCheck();

signals:
    // A row's spans changed; 0 once the whole job is checked.
    void changed(int row);
    // The dictionary was opened, or could not be: see language() and problem().
    void dictionaryChanged();

private:
    struct Check;

    // The whole job's check on its thread, after opening openLanguage's dictionary there.
    void startCheck(const QString& openLanguage);
    void stopCheck();
    void takeResults(std::shared_ptr<Check> check);
    void setSpans(int row, QList<Span> spans);
    void recheckFlaggedRows();
    void wordsAccepted();

    const JobStore* m_store; // not owned
    QString m_wordsFolder;
    SpellChecker m_checker;
    QString m_language;
    QString m_problem;
    QString m_jobFile;          // the translated file the dictionary was opened for
    QList<QList<Span>> m_spans; // by row - 1
    int m_count = 0;
    QThread* m_thread = nullptr; // the whole job's check, while it runs
    std::shared_ptr<Check> m_check;
    QSet<int> m_changedWhileChecking; // checked again here while the thread had the old text
};

} // namespace quillby
