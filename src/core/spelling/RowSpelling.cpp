/*
 * Keeps, for each row of a JobStore, the spans of misspelled words in its shown translation, found
 * with the SpellChecker it owns. reopen() runs on each reset or target-language change: it decides
 * whether a dictionary must be opened, then startCheck() hands that opening and a check of a
 * snapshot of all rows to a QThread. takeResults() merges the thread's spans on the owner's
 * thread, keeping rows that checkRow() rechecked meanwhile. The shared Check is the only thing the
 * thread writes, and the owner reads it only after the thread ends. stopCheck() must come before
 * any new check and before destruction, since the thread holds a pointer to m_checker.
 */
#include "spelling/RowSpelling.h"

#include "job/JobStore.h"
#include "spelling/MisspelledWords.h"
#include "spelling/TargetLanguage.h"

#include <QThread>

namespace quillby {

namespace {

// Non-key rows never get spans; for a key row each misspelled word's start and length, narrowed to
// 32 bits, becomes one span.
QList<RowSpelling::Span> spansOf(const SpellChecker& checker, const JobRow& row)
{
    QList<RowSpelling::Span> spans;
    if (!row.isKey())
        return spans;
    MisspelledWords::forEachMisspelled(checker, row.shownTranslation(), row.original, [&spans](const TextWord& word) {
        spans.append({qint32(word.start), qint32(word.length)});
    });
    return spans;
}

} // namespace

// What the thread checks and what it found. The rows are the store's as they were when the
// check began: a copy that shares their texts.
struct RowSpelling::Check
{
    QString openLanguage; // the dictionary to open first, "" for the one open
    Result opened = Result::success();
    QList<JobRow> rows;
    QList<QList<Span>> spans;
    // Set by stopCheck() on the owner's thread and read by the thread only between rows, so a
    // dictionary being opened is not interrupted.
    std::atomic<bool> cancelled{false};
    // Written and read only on the owner's thread: spans found before a word was accepted may
    // still flag it, so takeResults() checks flagged rows again.
    bool wordsAccepted = false; // words were added or ignored while it ran
};

RowSpelling::RowSpelling(const JobStore* store, QObject* parent, const QString& wordsFolder)
    : QObject(parent)
    , m_store(store)
    , m_wordsFolder(wordsFolder)
{
    // A reset or a new target language may need another dictionary, while a single row's edit only
    // needs that row checked again.
    connect(store, &JobStore::rowsReset, this, &RowSpelling::reopen);
    connect(store, &JobStore::targetLanguageChanged, this, &RowSpelling::reopen);
    connect(store, &JobStore::rowChanged, this, &RowSpelling::checkRow);
}

RowSpelling::~RowSpelling()
{
    // The thread uses m_checker through a raw pointer, so it must end before the member is
    // destroyed.
    stopCheck();
}

QList<RowSpelling::Span> RowSpelling::spans(int row) const
{
    // Rows are counted from 1: row 0, or one past the spans, gives an empty list.
    return row >= 1 && row <= m_spans.size() ? m_spans[row - 1] : QList<Span>();
}

void RowSpelling::reopen()
{
    stopCheck();
    const QString language = TargetLanguage::ofJob(*m_store);
    const QString jobFile = m_store->job().TranslationFile;
    // A reload of the same job in the same language keeps the words ignored in it.
    const bool same = jobFile == m_jobFile && language == m_language && !m_language.isEmpty();
    // A checker that is closed, for instance because its last opening failed, falls through and is
    // opened again even for the same job.
    if (same && m_checker.isOpen()) {
        checkAll();
        return;
    }
    m_jobFile = jobFile;
    m_language = language;
    m_problem.clear();
    // Closing drops the ignored words and cached verdicts of the previous job.
    m_checker.close();
    QString opening;
    if (language.isEmpty()) {
        m_problem =
            tr("Spelling is not checked: the language of the translated file is not known.", "SpellingLanguageUnknown");
    } else if (SpellChecker::findDictionary(SpellChecker::dictionaryFolders(), language).isEmpty()) {
        // Quick to find out, and said at once: the message is the checker's own.
        m_problem = m_checker.open(language, m_wordsFolder).error() + QLatin1Char(' ') +
                    tr("Spelling is not checked.", "SpellingNotChecked");
    } else {
        // Reading a dictionary takes a while: the check's thread does it first.
        opening = language;
    }
    // Emitted now so the language and any problem show at once; an opening on the thread is
    // reported again by takeResults().
    emit dictionaryChanged();
    // When nothing is to be opened, the checker was just closed, so startCheck() only clears the
    // spans and emits changed(0).
    startCheck(opening);
}

void RowSpelling::checkAll()
{
    startCheck(QString());
}

void RowSpelling::startCheck(const QString& openLanguage)
{
    stopCheck();
    // Every row starts with no spans until the thread's results are taken.
    m_spans = QList<QList<Span>>(m_store->rowCount());
    m_count = 0;
    if (openLanguage.isEmpty() && !m_checker.isOpen()) {
        emit changed(0);
        return;
    }
    auto check = std::make_shared<Check>();
    check->openLanguage = openLanguage;
    // The thread reads only this snapshot, so edits to the store while it runs cannot race with
    // it.
    check->rows = m_store->rows();
    m_check = check;
    // The thread and the owner's calls share the checker; its own mutex serialises them.
    SpellChecker* checker = &m_checker;
    m_thread = QThread::create([check, checker, folder = m_wordsFolder] {
        if (!check->openLanguage.isEmpty()) {
            check->opened = checker->open(check->openLanguage, folder);
            if (!check->opened)
                return;
        }
        // The thread sizes the spans itself, so a failed opening leaves them empty and
        // takeResults() merges nothing.
        check->spans.resize(check->rows.size());
        for (qsizetype i = 0; i < check->rows.size(); ++i) {
            if (check->cancelled.load(std::memory_order_relaxed))
                return;
            check->spans[i] = spansOf(*checker, check->rows[i]);
        }
    });
    // finished comes from the other thread; with this as context the lambda runs on the owner's
    // thread, and the captured check lets takeResults() tell whether it is still the current one.
    connect(m_thread, &QThread::finished, this, [this, check] { takeResults(check); });
    m_thread->start(QThread::LowPriority);
}

void RowSpelling::stopCheck()
{
    if (!m_thread)
        return;
    // The thread stops at its next row; wait() also blocks until a dictionary opening in progress
    // completes.
    m_check->cancelled = true;
    m_thread->wait();
    // The thread has ended, so it can be deleted at once; its queued finished call then finds
    // m_check reset and does nothing.
    delete m_thread;
    m_thread = nullptr;
    m_check.reset();
    m_changedWhileChecking.clear();
}

void RowSpelling::finishCheck()
{
    if (m_thread) {
        m_thread->wait();
        // Taking the results here resets m_check, so the queued call from finished that follows is
        // ignored.
        takeResults(m_check);
    }
}

void RowSpelling::takeResults(std::shared_ptr<Check> check)
{
    // A check stopped, or whose results were taken already, has nothing to give.
    if (!check || check != m_check || check->cancelled)
        return;
    m_thread->wait();
    // deleteLater, since this can run inside the finished signal of this very thread object.
    m_thread->deleteLater();
    m_thread = nullptr;
    m_check.reset();
    // Rows that checkRow() rechecked during the check keep those newer spans instead of the
    // thread's, which came from the old text.
    for (qsizetype i = 0; i < check->spans.size() && i < m_spans.size(); ++i) {
        if (!m_changedWhileChecking.contains(int(i + 1)))
            m_spans[i] = std::move(check->spans[i]);
    }
    m_changedWhileChecking.clear();
    // Counted again from scratch: e.g. spans of 10 rows where 3 are non-empty give 3.
    m_count = 0;
    for (const QList<Span>& spans : std::as_const(m_spans))
        m_count += spans.isEmpty() ? 0 : 1;
    // Accepting a word can only clear flags, so only the rows that have spans need checking again.
    if (check->wordsAccepted)
        recheckFlaggedRows();
    // Only a check that opened a dictionary has news about it; a failed opening becomes the
    // problem shown.
    if (!check->openLanguage.isEmpty()) {
        if (!check->opened)
            m_problem = check->opened.error() + QLatin1Char(' ') + tr("Spelling is not checked.", "SpellingNotChecked");
        emit dictionaryChanged();
    }
    emit changed(0);
}

void RowSpelling::setSpans(int row, QList<Span> spans)
{
    // Callers keep row within 1..m_spans.size().
    QList<Span>& kept = m_spans[row - 1];
    if (kept == spans)
        return;
    // The count moves only when a row changes between flagged and clean: empty to non-empty gives
    // +1, non-empty to empty -1, otherwise 0.
    m_count += (spans.isEmpty() ? 0 : 1) - (kept.isEmpty() ? 0 : 1);
    kept = std::move(spans);
    emit changed(row);
}

void RowSpelling::checkRow(int row)
{
    if (row < 1 || row > m_spans.size() || !m_store->isRow(row))
        return;
    // Marked so that takeResults() does not overwrite these spans with the thread's older ones.
    if (m_thread)
        m_changedWhileChecking.insert(row);
    setSpans(row, spansOf(m_checker, m_store->row(row)));
}

void RowSpelling::recheckFlaggedRows()
{
    for (int row = 1; row <= m_spans.size(); ++row) {
        if (!m_spans[row - 1].isEmpty())
            setSpans(row, spansOf(m_checker, m_store->row(row)));
    }
}

Result RowSpelling::addToDictionary(const QString& word)
{
    const Result added = m_checker.addToDictionary(word);
    // Rows are checked again even when saving the words file failed, since the checker accepts the
    // word in memory either way.
    wordsAccepted();
    return added;
}

void RowSpelling::ignore(const QString& word)
{
    m_checker.ignore(word);
    wordsAccepted();
}

void RowSpelling::wordsAccepted()
{
    // A check still running may have judged the word before it was accepted; takeResults() then
    // rechecks its rows.
    if (m_check)
        m_check->wordsAccepted = true;
    recheckFlaggedRows();
}

} // namespace quillby
