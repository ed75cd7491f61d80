/*
 * Builds one job's session around a JobStore and wires its parts to the store in a fixed
 * connection order, so each part has reacted to a reset or a row change before the session
 * re-emits it. read runs JobReader, on a second thread when a progress callback is given, and
 * resets the store. afterReset then renews the file watch and emits loaded. Each store write first
 * passes checkOtherPrograms. That check notices a translated file that has vanished, where it may
 * rewrite the whole table, and asks the host about keys another program changed. Row queries
 * delegate to progress, warnings, OriginalChanges and RowFilter.
 */
#include "session/JobSession.h"

#include "ini/IniDocument.h"
#include "job/JobReader.h"
#include "localisation/CountedPhrase.h"
#include "review/ChangedKeys.h"
#include "review/EditHistory.h"
#include "review/JobProgress.h"
#include "review/OriginalChanges.h"
#include "review/RowFilter.h"
#include "review/RowWarnings.h"
#include "review/TranslationCheck.h"
#include "session/CommandHost.h"
#include "session/JobMemory.h"
#include "session/RecoveryKeeper.h"
#include "session/SessionOptions.h"
#include "spelling/RowSpelling.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <future>

namespace quillby {

JobSession::JobSession(QObject* parent)
    : QObject(parent)
    , m_store(new JobStore(this))
    , m_options(new SessionOptions(this))
{
    // The parts follow the store in the order they connect here: the marks are read before
    // the counts that use them, and the session's own signals come last.
    connect(m_store, &JobStore::rowsReset, this, [this] {
        // Hints only: marks that cannot be read are none, and setting one will say why.
        static_cast<void>(m_marks.load(m_store->job().TranslationFile));
    });
    m_progress = new JobProgress(m_store, &m_marks, this);
    m_warnings = new RowWarnings(m_store, this);
    m_spelling = new RowSpelling(m_store, this);
    m_history = new EditHistory(m_store, this);
    m_detector = new FileChangeDetector(this);
    m_recovery = new RecoveryKeeper(m_store, this);
    // Before the session's own listeners: a view finds the marks of the last job gone.
    m_originalChanges = new OriginalChanges(this);
    m_memory = new JobMemory(*this, *m_originalChanges);
    // Row 0 from OriginalChanges stands for all marks at once and becomes marksChanged; any other
    // row becomes that row's rowChanged.
    connect(m_originalChanges, &OriginalChanges::changed, this, [this](int row) {
        if (row == 0)
            emit marksChanged();
        else
            emit rowChanged(row);
    });
    connect(m_store, &JobStore::rowsReset, this, &JobSession::afterReset);
    connect(m_store, &JobStore::rowChanged, this, &JobSession::rowChanged);
    // Our own write is no other program's change.
    connect(m_store, &JobStore::fileWritten, this, [this] {
        // The detector takes the file as just written as its known state. m_translationKnown is
        // refreshed because the write may have created the file.
        m_detector->acceptCurrent(FileChangeDetector::Translation);
        m_translationKnown = QFileInfo(m_store->job().TranslationFile).isFile();
    });
    // Background writes: news of the file while they run is of our own doing until they land.
    connect(m_store, &JobStore::savingChanged, this,
            [this](bool saving) { m_detector->hold(FileChangeDetector::Translation, saving); });
    connect(m_store, &JobStore::changedElsewhere, this,
            [this] { m_detector->markChanged(FileChangeDetector::Translation); });
    connect(m_history, &EditHistory::changed, this, &JobSession::historyChanged);
    connect(m_detector, &FileChangeDetector::changed, this, &JobSession::fileChanged);
    // Every write the store makes is passed through checkOtherPrograms with its edits; a failing
    // Result from it is how such a write is refused.
    m_store->addWriteCheck([this](const QList<JobStore::Edit>& edits) { return checkOtherPrograms(edits); });
}

JobSession::~JobSession() = default;

bool JobSession::read(const Job& job, QStringList* problems, const QString& targetLanguage,
                      const std::function<void(int percent)>& whileReading)
{
    // The file is read as our own commits left it.
    m_store->finishWrites();
    const bool safeMode = m_options->safeMode();
    JobReader::Outcome outcome;
    if (!whileReading) {
        outcome = JobReader::read(job, safeMode);
    } else {
        // The window goes on painting while a large job is read.
        std::atomic<int> percent{0};
        // job and percent are captured by reference; this holds because the loop below waits for
        // the future before this scope ends.
        std::future<JobReader::Outcome> reading = std::async(
            std::launch::async, [&job, safeMode, &percent] { return JobReader::read(job, safeMode, &percent); });
        // whileReading is polled on this thread about every 10 ms with the latest percentage,
        // until the reader is done.
        while (reading.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            whileReading(percent.load(std::memory_order_relaxed));
        outcome = reading.get();
    }
    // problems are handed back even when the original is missing and the store is left as it was.
    if (problems)
        *problems = outcome.problems;
    if (!outcome.originalFound)
        return false;
    m_store->reset(job, std::move(outcome.rows), m_options->safeMode(), targetLanguage);
    // When the reader already parsed the translated file, the store takes that parse and its bytes
    // rather than parsing again.
    if (outcome.translationDocument)
        m_store->adoptTranslationParse(std::move(outcome.translationBytes), std::move(*outcome.translationDocument));
    if (problems && !m_store->readOnlyReason().isEmpty())
        problems->append(m_store->readOnlyReason());
    return true;
}

void JobSession::afterReset()
{
    // True only for a chosen file that exists, so checkVanished never asks about a file that was
    // never there.
    m_translationKnown =
        Job::isChosen(m_store->job().TranslationFile) && QFileInfo(m_store->job().TranslationFile).isFile();
    m_detector->watch(m_store->job());
    emit loaded();
}

bool JobSession::isDone(int row) const
{
    return m_progress->isDone(row);
}

bool JobSession::isMarked(int row) const
{
    return m_progress->isMarked(row);
}

QString JobSession::pathOf(int row) const
{
    if (!m_store->isRow(row))
        return QString();
    const JobRow& target = m_store->row(row);
    const int section = m_progress->sectionOf(row);
    // sectionOf gives 0 when no section row precedes the key. Such a key row then yields its own
    // section field, and a section row yields its name; otherwise the result is like "Main\Title".
    if (!target.isKey() || section == 0)
        return target.section;
    return m_store->row(section).section + QLatin1Char('\\') + target.key;
}

QString JobSession::noteOf(int row, bool translationCell) const
{
    if (!m_store->isKeyRow(row))
        return QString();
    QStringList lines;
    const JobRow& target = m_store->row(row);
    // A failed save's reason takes the place of the "saving" note; the original-change note can
    // follow either.
    if (target.state == RowState::NotSaved)
        lines << tr("Not saved: %1", "NotSavedReason").arg(target.error);
    else if (m_store->isSaving(row))
        lines << tr("Saving\u2026", "Saving");
    if (m_originalChanges->has(row))
        lines << tr("Original was: %1", "OriginalWas").arg(m_originalChanges->was(row));
    // Warnings go only into the translation cell's tooltip.
    if (!translationCell)
        return lines.join(QLatin1Char('\n'));
    if (const QString warnings = TranslationCheck::describe(m_warnings->warnings(row)); !warnings.isEmpty())
        lines << warnings;
    return lines.join(QLatin1Char('\n'));
}

bool JobSession::passesFilter(int row) const
{
    // A RowFilter is built on each call, so nextKeyRowShown builds one for every row it tries.
    return RowFilter(*m_store, *m_progress, *m_warnings, m_originalChanges, m_spelling)
        .keyRowPasses(m_options->filter(), row);
}

int JobSession::nextKeyRowShown(int row) const
{
    // Searches forward to the last row only, with no wrap to the start.
    for (int next = row + 1; next <= m_store->rowCount(); ++next) {
        if (passesFilter(next))
            return next;
    }
    return 0;
}

Result JobSession::setMarked(int row, bool marked)
{
    // A translated key row cannot be marked; the read-only check comes only after the row itself
    // has been accepted.
    if (!m_store->isKeyRow(row) || m_store->row(row).isTranslated())
        return Result::failure(
            tr("Only a key whose translation equals its original can be marked.", "MarkOnlyIdentical"));
    if (!m_store->readOnlyReason().isEmpty())
        return Result::failure(m_store->readOnlyReason());
    const JobRow& target = m_store->row(row);
    if (Result result = m_marks.setMarked(target.section, target.key, target.original, marked); !result)
        return result;
    // Rows that share the section and key share the mark.
    m_progress->recount();
    emit marksChanged();
    return Result::success();
}

void JobSession::setMemoryService(MemoryService* service)
{
    m_memory->setService(service);
}

Result JobSession::confirmTranslation(int row)
{
    if (!m_store->isKeyRow(row))
        return Result::failure(tr("Only a key's translation can be confirmed.", "ConfirmOnlyKeys"));
    return m_memory->confirm(row);
}

Result JobSession::checkVanished()
{
    const QString path = m_store->job().TranslationFile;
    // Nothing to ask when the file was not known to exist, or still does.
    if (!m_translationKnown || QFileInfo(path).isFile())
        return Result::success();
    const QString text =
        tr("The translated file is no longer there:\n%1\n\nAnother program deleted, moved or renamed it since "
           "Quillby last read or wrote it. A write now would make a new file with only this change in it, without "
           "the other translations the table shows.\n\nWrite the whole table as a new file (every key, in the "
           "original's order), load the job again, or cancel this change (it stays in the table, not saved)?",
           "TranslatedGoneQuestion")
            .arg(QDir::toNativeSeparators(path));
    // Without a host the answer is Cancel, so nothing is written.
    switch (m_host ? m_host->askVanished(text) : CommandHost::Vanished::Cancel) {
    case CommandHost::Vanished::WriteTable:
        // The write that asked then goes into the whole file.
        return writeWholeTable();
    case CommandHost::Vanished::Reload:
        // Queued, so the reload runs after the write that asked has returned; the failure stops
        // that write.
        QMetaObject::invokeMethod(this, &JobSession::reloadWanted, Qt::QueuedConnection);
        return Result::failure(
            tr("The translated file was no longer there; the job is loaded again.", "TranslatedGoneReloaded"));
    case CommandHost::Vanished::Cancel:
        break;
    }
    return Result::failure(
        tr("The translated file %1 is no longer there, and nothing was written.", "TranslatedGoneNothingWritten")
            .arg(QDir::toNativeSeparators(path)));
}

Result JobSession::writeWholeTable()
{
    // While this flag is set, checkOtherPrograms lets the rewrite's own write through without
    // asking again; the flag is cleared whatever the rewrite returns.
    m_writingWholeTable = true;
    const Result written = m_store->rewriteTranslation([this](JobStore::Rewrite& rewrite) {
        // A fresh empty document shaped like the file's bytes as read before, filled in table
        // order below.
        rewrite.document = std::make_unique<IniDocument>(
            IniDocument::emptyLike(IniDocument::fromBytes(rewrite.before.bytes, m_store->job().TranslationFile)));
        const QList<JobRow>& rows = m_store->rows();
        rewrite.rows.reserve(m_store->keyRowCount());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const JobRow& row = rows[i];
            if (!row.isKey())
                continue;
            // A row not saved keeps the text the file held: what was typed is still not saved.
            if (Result set = rewrite.document->setValue(row.section, row.key, row.translation); !set)
                return set;
            // Store rows are numbered from 1, so list index i is row i + 1.
            rewrite.rows.append({int(i + 1), row.translation});
            // Edited and Replaced rows stay out of asRead; every other key row goes in.
            if (row.state != RowState::Edited && row.state != RowState::Replaced)
                rewrite.asRead.insert(int(i + 1));
        }
        return Result::success();
    });
    m_writingWholeTable = false;
    return written;
}

Result JobSession::checkOtherPrograms(const QList<JobStore::Edit>& edits)
{
    // The user chose to write what the table shows, into a file that is not there.
    if (m_writingWholeTable)
        return Result::success();
    if (Result present = checkVanished(); !present)
        return present;
    // Both files are checked now, but only a change to the translated file leads on to the
    // conflict search.
    m_detector->checkNow(FileChangeDetector::Original);
    m_detector->checkNow(FileChangeDetector::Translation);
    if (!m_detector->changedSinceWatch(FileChangeDetector::Translation))
        return Result::success();
    const QList<ChangedKeys::Conflict> conflicts = ChangedKeys::find(*m_store, edits);
    if (conflicts.isEmpty())
        return Result::success();
    const JobRow& first = m_store->row(conflicts.first().row);
    QString text;
    if (conflicts.size() == 1) {
        text = tr("Another program changed %1\\%2 in the translated file since the job was loaded. The file now "
                  "holds:\n\n%3\n\n",
                  "ConflictingKey")
                   .arg(first.section, first.key, conflicts.first().inFile);
    } else {
        // One question for the whole write, naming each key it would overwrite.
        constexpr qsizetype Listed = 10;
        // Up to 10 keys are listed: with 13 conflicts, 10 lines follow and then "and 3 more."
        text = countedText("JobSession",
                           "Another program changed %n key of this write in the translated file since the job was "
                           "loaded. The file now holds:\n\n|Another program changed %n keys of this write in the "
                           "translated file since the job was loaded. The file now holds:\n\n",
                           "ConflictingKeys", conflicts.size());
        for (qsizetype i = 0; i < std::min(conflicts.size(), Listed); ++i) {
            const JobRow& row = m_store->row(conflicts[i].row);
            text += QStringLiteral("%1\\%2=%3\n").arg(row.section, row.key, conflicts[i].inFile);
        }
        if (conflicts.size() > Listed)
            text += countedText("JobSession", "and %n more.", "AndMore", conflicts.size() - Listed) + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    text += tr("Overwrite the other program's text?", "ConflictQuestion");
    // With no host, or a refusal, the write fails and names the first conflicting key.
    if (m_host && m_host->ask(text, QString(), CommandHost::Icon::Exclamation, false))
        return Result::success();
    return Result::failure(tr("Another program changed %1\\%2 in the translated file, and its text was kept. Load "
                              "the job again to see it.",
                              "ConflictKept")
                               .arg(first.section, first.key));
}

} // namespace quillby
