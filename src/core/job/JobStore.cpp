/*
 * Holds the loaded job's rows and is the path by which translations reach the translated file. The
 * direct writes first drain the background writer, then run the target check and the registered
 * checks, then write through the document cache before updating rows and emitting signals.
 * commitTranslation instead queues a write on a TranslationWriter and shows the row as Edited at
 * once. It keeps the row's earlier state in m_pending until takeReports settles the commit as
 * written, failed (the row goes back and becomes NotSaved) or needing a recheck on the direct
 * path. countRow keeps m_keyRows and m_notSaved right around every row change.
 */
#include "job/JobStore.h"

#include "ini/DocumentCache.h"
#include "ini/FileReader.h"
#include "ini/IniDocument.h"
#include "job/JobOverlap.h"
#include "job/JobReader.h"
#include "job/TranslationWriter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quillby {

// Without a shared DocumentCache, the store owns one built with 1 and points m_documents at it. A
// cache passed in is used but not owned.
JobStore::JobStore(QObject* parent, DocumentCache* documents)
    : QObject(parent)
    , m_ownDocuments(documents ? nullptr : std::make_unique<DocumentCache>(1))
    , m_documents(documents ? documents : m_ownDocuments.get())
{}

JobStore::~JobStore()
{
    // What is queued is still written; nobody is left to hear how it went.
    m_writer.reset();
}

void JobStore::reset(const Job& job, QList<JobRow> rows, bool safeMode, const QString& targetLanguage)
{
    // Commits still waiting belong to the rows about to go.
    finishWrites();
    m_job = job;
    m_targetLanguage = targetLanguage;
    m_rows = std::move(rows);
    m_safeMode = safeMode;
    // If the translated file is the original or the reference, the job becomes read-only. The
    // message is kept and returned by every later target check.
    if (const QString overlap = JobOverlap::translationProblem(job); !overlap.isEmpty()) {
        m_readOnly = overlap + QLatin1Char(' ') +
                     QCoreApplication::translate("JobStore",
                                                 "The job is open read-only, so nothing is saved. Choose another "
                                                 "translated file with File \u2192 Select Job.",
                                                 "JobReadOnly");
    } else {
        m_readOnly.clear();
    }
    m_hasJob = true;
    m_keyRows = 0;
    m_notSaved = 0;
    // The counters are rebuilt from nothing for the new rows.
    for (const JobRow& row : std::as_const(m_rows))
        countRow(row, 1);
    // The cached reference parse is dropped, so the next lookup loads it again.
    m_reference.reset();
    // A writer kept across jobs is pointed at the new translated file and told whether that file
    // exists yet.
    if (m_writer)
        m_writer->setFile(m_job.TranslationFile, QFileInfo(m_job.TranslationFile).isFile());
    emit rowsReset();
}

// Turning writes off drains the queue before the writer goes. Turning them on builds a writer
// whose callback only queues takeReports on this object's event loop, so reports are handled
// there.
void JobStore::setWritesInBackground(bool on)
{
    if (on == bool(m_writer))
        return;
    if (!on) {
        finishWrites();
        m_writer.reset();
        return;
    }
    m_writer = std::make_unique<TranslationWriter>(*m_documents, [this] {
        QMetaObject::invokeMethod(
            this, [this] { takeReports(); }, Qt::QueuedConnection);
    });
    m_writer->setFile(m_job.TranslationFile, QFileInfo(m_job.TranslationFile).isFile());
}

// Fails at once for a line break in the text, an existing file with no write bit at all, or a
// folder that cannot be written.
bool JobStore::writeFailsAtOnce(const QString& text) const
{
    if (text.contains(u'\r') || text.contains(u'\n'))
        return true;
    const QFileInfo file(m_job.TranslationFile);
    // A file without any write permission is read-only on purpose, whoever we are; the new
    // file is made beside the old one and put in its place.
    constexpr QFileDevice::Permissions Writable =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return (file.exists() && !(file.permissions() & Writable)) || !QFileInfo(file.absolutePath()).isWritable();
}

Result JobStore::commitTranslation(int row, const QString& text)
{
    // A failure that shows at once is reported at once, so that the row stays where it was
    // typed; the writer's failures come later, after the move.
    if (!m_writer || m_safeMode || writeFailsAtOnce(text))
        return setTranslation(row, text);
    // Target problems (not a key row, no file chosen, read-only job) mark the row NotSaved right
    // away and nothing is queued.
    if (Result ready = checkTarget({{row, text}}); !ready) {
        keepUnsaved(row, text, ready.error());
        return ready;
    }
    const bool wasSaving = isSaving();
    const JobRow& target = m_rows[row - 1];
    // A row's first outstanding commit saves its state from before any commit, so a failure can
    // restore it. Later commits only count up.
    auto pending = m_pending.find(row);
    if (pending == m_pending.end())
        pending = m_pending.insert(row, {target.translation, target.state, target.unsavedText, target.error, {}, 0});
    // The file holds the text of the row's latest commit once the writes before this one land.
    const QString believed = pending->commits == 0 ? target.translation : pending->lastText;
    pending->lastText = text;
    ++pending->commits;
    // believed travels with the commit and comes back in the report as the before text of the
    // written signal.
    m_writer->submit({row, target.section, target.key, target.original, text, believed});
    // The row shows Edited before the write lands; takeReports undoes this if the write fails.
    store(row, text, RowState::Edited);
    // savingChanged(true) is emitted only when saving was not already under way before this
    // commit.
    if (!wasSaving)
        emit savingChanged(true);
    return Result::success();
}

// Puts the row back as it was at its first outstanding commit and keeps the counters right. The
// pending entry is left for the caller to remove.
void JobStore::restoreBeforeCommits(int row)
{
    const auto pending = m_pending.constFind(row);
    if (pending == m_pending.cend())
        return;
    JobRow& target = m_rows[row - 1];
    countRow(target, -1);
    target.translation = pending->translation;
    target.state = pending->state;
    target.unsavedText = pending->unsavedText;
    target.error = pending->error;
    countRow(target, 1);
    emit rowChanged(row);
}

// Waits up to waitMs and takes the reports that arrived. It then drops what is still queued and
// turns every pending row back, marked NotSaved with its last typed text and the reason.
void JobStore::abandonWrites(const QString& reason, int waitMs)
{
    if (!m_writer)
        return;
    // The queue goes on writing for a while; whatever needs a question is given up.
    static_cast<void>(m_writer->waitIdle(waitMs));
    // While this is set, a Recheck report starts no direct write; it is cleared once all pending
    // rows are given up.
    m_abandonReason = reason;
    takeReports();
    static_cast<void>(m_writer->takeQueued());
    const bool wasSaving = isSaving();
    // keys() returns a separate list, so removing entries inside the loop does not disturb the
    // iteration.
    for (const int row : m_pending.keys()) {
        const QString typed = m_pending.value(row).lastText;
        restoreBeforeCommits(row);
        m_pending.remove(row);
        keepUnsaved(row, typed, reason);
    }
    m_abandonReason.clear();
    if (wasSaving)
        emit savingChanged(false);
}

// m_takingReports keeps a nested call from handling reports a second time, for example one reached
// through setTranslations during a recheck.
void JobStore::takeReports()
{
    if (!m_writer || m_takingReports)
        return;
    m_takingReports = true;
    const bool wasSaving = isSaving();
    const QList<TranslationWriter::Report> reports = m_writer->takeReports();
    for (const TranslationWriter::Report& report : reports) {
        // rows names each row of the report once, in commit order, for writeFailed.
        QList<int> rows;
        for (const TranslationWriter::Commit& commit : report.commits) {
            if (!rows.contains(commit.row))
                rows.append(commit.row);
        }
        switch (report.outcome) {
        case TranslationWriter::Outcome::Written:
            emit fileWritten();
            if (report.otherChangeKept)
                emit changedElsewhere();
            // One change a commit, as the commits were made: each is a step of its own to undo.
            for (const TranslationWriter::Commit& commit : report.commits) {
                auto pending = m_pending.find(commit.row);
                if (pending == m_pending.end()) {
                    // Given up for lost at an end that could not wait, and written after all.
                    store(commit.row, commit.text, RowState::Edited);
                } else if (--pending->commits == 0) {
                    m_pending.erase(pending);
                    emit rowChanged(commit.row);
                }
                emit written({{commit.row, commit.believed, commit.text}}, RowState::Edited);
            }
            break;
        case TranslationWriter::Outcome::Failed:
            for (const TranslationWriter::Commit& commit : report.commits) {
                auto pending = m_pending.find(commit.row);
                // The row is restored and marked NotSaved, with its latest typed text, only when
                // the failing commit is its last outstanding one.
                if (pending == m_pending.end() || --pending->commits > 0)
                    continue; // a later commit of the row is still on its way
                const QString typed = pending->lastText;
                restoreBeforeCommits(commit.row);
                m_pending.erase(pending);
                keepUnsaved(commit.row, typed, report.error);
            }
            // The writer is resumed only after the failed rows are settled.
            m_writer->resume();
            emit writeFailed(rows, report.error);
            break;
        case TranslationWriter::Outcome::Recheck:
            if (!m_abandonReason.isNull())
                break; // its rows are given up with the rest
            {
                // The queue stopped here: this write and every commit after it go into one write on
                // the path of the others, whose checks ask the user.
                QList<TranslationWriter::Commit> commits = report.commits;
                commits.append(m_writer->takeQueued());
                QList<Edit> edits;
                // Rows without a pending entry are skipped. Because the entry is removed, each row
                // is written once with its latest text: two queued commits of row 5 make one edit
                // holding the second text.
                for (const TranslationWriter::Commit& commit : std::as_const(commits)) {
                    const auto pending = m_pending.constFind(commit.row);
                    if (pending == m_pending.cend())
                        continue;
                    edits.append({commit.row, pending->lastText});
                    restoreBeforeCommits(commit.row);
                    m_pending.remove(commit.row);
                }
                // Its finishWrites takes no reports again, because m_takingReports is set.
                const Result written = setTranslations(edits, RowState::Edited);
                m_writer->resume();
                // On failure every row of the batch becomes NotSaved; setTranslations changed no
                // row in that case.
                if (!written) {
                    QList<int> failed;
                    for (const Edit& edit : std::as_const(edits)) {
                        keepUnsaved(edit.row, edit.text, written.error());
                        failed.append(edit.row);
                    }
                    emit writeFailed(failed, written.error());
                }
            }
            break;
        }
    }
    m_takingReports = false;
    // savingChanged(false) fires once, at the end, if saving stopped while these reports were
    // handled.
    if (wasSaving && !isSaving())
        emit savingChanged(false);
}

// A negative timeout waits forever. The loop repeats until the writer is idle with no work left
// after its reports are taken, and returns false only when a wait runs out.
bool JobStore::finishWrites(int timeoutMs)
{
    if (!m_writer)
        return true;
    const QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    for (;;) {
        if (!m_writer->waitIdle(deadline.isForever() ? -1 : int(deadline.remainingTime())))
            return false;
        // Inside the handling of a report the queue is stopped: nothing else is written.
        if (m_takingReports)
            return true;
        takeReports();
        if (!m_writer->hasWork())
            return true;
    }
}

void JobStore::setTargetLanguage(const QString& language)
{
    // Emits only when the language actually changes.
    if (language == m_targetLanguage)
        return;
    m_targetLanguage = language;
    emit targetLanguageChanged();
}

// sign is 1 to add a row to the counters and -1 to take it out. Callers pair the two around each
// change; section rows are never counted.
void JobStore::countRow(const JobRow& row, int sign)
{
    if (!row.isKey())
        return;
    m_keyRows += sign;
    if (row.state == RowState::NotSaved)
        m_notSaved += sign;
}

// The target check comes first, then each registered check in the order added. The first failure
// stops the rest.
Result JobStore::checkWritable(const QList<Edit>& edits) const
{
    if (Result ready = checkTarget(edits); !ready)
        return ready;
    for (const auto& [id, check] : m_writeChecks) {
        if (Result checked = check(edits); !checked)
            return checked;
    }
    return Result::success();
}

// A non-key row fails before the file is looked at. An empty list checks only the chosen file and
// the read-only state.
Result JobStore::checkTarget(const QList<Edit>& edits) const
{
    for (const Edit& edit : edits) {
        if (!isKeyRow(edit.row))
            return Result::failure(QStringLiteral("Row %1 is not the row of a key.").arg(edit.row));
    }
    if (!Job::isChosen(m_job.TranslationFile))
        return Result::failure(
            QCoreApplication::translate("JobStore",
                                        "No translated file is chosen. Choose the job's files with File "
                                        "\u2192 Select Job, then enter the translation again.",
                                        "EditNoTranslatedFile"));
    if (!m_readOnly.isEmpty())
        return Result::failure(m_readOnly);
    return Result::success();
}

// In normal mode the parse made while loading goes to the cache, so the cache's first write need
// not parse again. In safe mode it is dropped.
void JobStore::adoptTranslationParse(QByteArray bytes, IniDocument document)
{
    if (!m_safeMode && Job::isChosen(m_job.TranslationFile))
        m_documents->adopt(m_job.TranslationFile, std::move(bytes), std::move(document));
}

int JobStore::addWriteCheck(WriteCheck check)
{
    // Each call takes the next id, so removeWriteCheck removes only the check it was given for.
    const int id = m_nextCheckId++;
    m_writeChecks.append({id, std::move(check)});
    return id;
}

void JobStore::removeWriteCheck(int id)
{
    m_writeChecks.removeIf([id](const QPair<int, WriteCheck>& entry) { return entry.first == id; });
}

// Sets the text and state and clears any kept unsaved text and error. The counters are taken out
// and put back around the change.
void JobStore::store(int row, const QString& text, RowState state)
{
    JobRow& target = m_rows[row - 1];
    countRow(target, -1);
    target.translation = text;
    target.state = state;
    target.unsavedText.clear();
    target.error.clear();
    countRow(target, 1);
    emit rowChanged(row);
}

Result JobStore::writeFile(const QList<Edit>& edits)
{
    // Each way of reading gets its write: the literal one changes the very line it read.
    const auto change = [&](IniDocument& document) {
        for (const Edit& edit : edits) {
            const JobRow& target = m_rows[edit.row - 1];
            // Edits apply in order; the first failing set stops the rest and its result is
            // returned.
            const Result set = m_safeMode ? document.setLiteralValue(target.section, target.key, edit.text)
                                          : document.setValue(target.section, target.key, edit.text);
            if (!set)
                return set;
        }
        return Result::success();
    };
    Result result = Result::success();
    if (!m_safeMode) {
        result = m_documents->write(m_job.TranslationFile, change); // reuses the parse of the last write
    } else {
        // Literal writes keep no name index, so they get a document of their own.
        IniDocument document;
        result = IniDocument::load(m_job.TranslationFile, document);
        if (result)
            result = change(document);
        if (result)
            result = document.save(m_job.TranslationFile);
    }
    // Only a successful write updates the writer and emits fileWritten.
    if (result)
        fileWrittenHere();
    return result;
}

// The writer, if there is one, is told the path and whether it is now a file before fileWritten is
// emitted.
void JobStore::fileWrittenHere()
{
    if (m_writer)
        m_writer->setFile(m_job.TranslationFile, QFileInfo(m_job.TranslationFile).isFile());
    emit fileWritten();
}

// The direct path for one edit: it drains the queue, checks, then writes. Success stores the row
// with the given state and emits written with the old text; failure keeps the typed text as
// NotSaved.
Result JobStore::setTranslation(int row, const QString& text, RowState written)
{
    finishWrites();
    Result result = checkWritable({{row, text}});
    if (result)
        result = writeFile({{row, text}});
    // A non-key row has nothing to store or mark, so the check's failure is simply returned.
    if (!isKeyRow(row))
        return result;
    if (result) {
        const QString before = m_rows[row - 1].translation;
        store(row, text, written);
        emit this->written({{row, before, text}}, written);
    } else {
        keepUnsaved(row, text, result.error());
    }
    return result;
}

// The row's translation stays what the file holds; only the state, unsavedText and error change.
// Non-key rows are ignored.
void JobStore::keepUnsaved(int row, const QString& text, const QString& error)
{
    if (!isKeyRow(row))
        return;
    JobRow& target = m_rows[row - 1];
    countRow(target, -1);
    target.state = RowState::NotSaved;
    target.unsavedText = text;
    target.error = error;
    countRow(target, 1);
    emit rowChanged(row);
}

// An empty list succeeds without draining the queue. All edits go into one write; on any failure
// no row changes, and on success written is emitted once with every change.
Result JobStore::setTranslations(const QList<Edit>& edits, RowState written)
{
    if (edits.isEmpty())
        return Result::success();
    finishWrites();
    if (Result writable = checkWritable(edits); !writable)
        return writable;
    if (Result saved = writeFile(edits); !saved)
        return saved;
    QList<Change> changes;
    changes.reserve(edits.size());
    for (const Edit& edit : edits) {
        changes.append({edit.row, m_rows[edit.row - 1].translation, edit.text});
        store(edit.row, edit.text, written);
    }
    emit this->written(changes, written);
    return Result::success();
}

Result JobStore::rewriteTranslation(const RewriteBuilder& build, RowState written)
{
    finishWrites();
    // With no file chosen or a read-only job, checkWritable({}) returns the matching failure.
    if (!Job::isChosen(m_job.TranslationFile) || !m_readOnly.isEmpty())
        return checkWritable({});
    Rewrite rewrite;
    // The builder receives the file's current bytes in rewrite.before and must leave a document to
    // write.
    if (Result read = readTranslationFile(rewrite.before); !read)
        return read;
    if (Result built = build(rewrite); !built)
        return built;
    if (!rewrite.document)
        return Result::failure(QStringLiteral("Nothing was built to write."));
    // The checks see the rows whose text in the file changes. A row not saved is saved by
    // a rewrite that writes the very text typed; one that writes other text leaves it not
    // saved, with the text still kept.
    QList<Edit> changed;
    QList<int> saved;
    for (const Edit& edit : std::as_const(rewrite.rows)) {
        // A non-key row fails the whole rewrite with the target check's message before anything is
        // written.
        if (!isKeyRow(edit.row))
            return checkWritable({edit});
        const JobRow& target = m_rows[edit.row - 1];
        // Unchanged rows are neither checked nor stored. A NotSaved row counts as saved when the
        // rewrite writes exactly its typed text.
        if (edit.text != target.translation)
            changed.append(edit);
        if (target.state == RowState::NotSaved && edit.text == target.unsavedText)
            saved.append(edit.row);
    }
    QList<Edit> checked = changed;
    checked.append(rewrite.overwrites);
    if (Result writable = checkWritable(checked); !writable)
        return writable;
    if (Result replaced = m_documents->replace(m_job.TranslationFile, std::move(*rewrite.document)); !replaced)
        return replaced;
    // after holds the cache's bytes after the replace, so rewritten can pair them with before.
    const FileVersion after{true, m_documents->bytesOf(m_job.TranslationFile)};
    fileWrittenHere();
    for (const Edit& edit : std::as_const(changed)) {
        JobRow& target = m_rows[edit.row - 1];
        // A NotSaved row that the rewrite does not save takes the new file text but keeps its
        // typed text and error.
        if (target.state == RowState::NotSaved && !saved.contains(edit.row)) {
            target.translation = edit.text;
            emit rowChanged(edit.row);
        } else if (rewrite.asRead.contains(edit.row)) {
            store(edit.row, edit.text, edit.text == target.original ? RowState::Untranslated : RowState::Translated);
        } else {
            store(edit.row, edit.text, written);
        }
    }
    // A saved row whose file text did not change was skipped above. Here it leaves NotSaved and
    // takes the written state.
    for (const int row : std::as_const(saved)) {
        if (m_rows[row - 1].state == RowState::NotSaved)
            store(row, m_rows[row - 1].translation, written);
    }
    emit rewritten(rewrite.before, after);
    return Result::success();
}

Result JobStore::readTranslationFile(FileVersion& version) const
{
    // version starts empty, so an unchosen file reads as not existing, with no bytes.
    version = FileVersion();
    if (!Job::isChosen(m_job.TranslationFile))
        return Result::success();
    return FileReader::read(m_job.TranslationFile, version.bytes, &version.exists);
}

// Puts back a version read earlier: its bytes if it existed, otherwise the file is removed. Each
// row's translation is then read again and rows that differ are updated.
Result JobStore::restoreTranslationFile(const FileVersion& version)
{
    finishWrites();
    if (Result writable = checkWritable({}); !writable)
        return writable;
    const QString& path = m_job.TranslationFile;
    if (version.exists) {
        if (Result written = m_documents->replaceBytes(path, version.bytes); !written)
            return written;
    } else if (QFile file(path); file.exists() && !file.remove()) {
        return Result::failure(
            QStringLiteral("\"%1\" could not be removed: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    fileWrittenHere();
    QStringList problems;
    const QStringList texts = JobReader::translationsOf(m_job, m_safeMode, m_rows, problems);
    for (int row = 1; row <= rowCount(); ++row) {
        JobRow& target = m_rows[row - 1];
        // texts lines up with m_rows by index, because translationsOf returns one text per row.
        if (!target.isKey() || target.translation == texts[row - 1])
            continue;
        // A NotSaved row whose typed text differs from the restored file text stays NotSaved with
        // the new file text. Otherwise the row takes the file text as Edited: typed "Hi" with the
        // file restored to "Hi" clears NotSaved.
        if (target.state == RowState::NotSaved && texts[row - 1] != target.unsavedText) {
            target.translation = texts[row - 1];
            emit rowChanged(row);
        } else {
            store(row, texts[row - 1], RowState::Edited);
        }
    }
    return Result::success();
}

QString JobStore::referenceText(int row)
{
    if (!isKeyRow(row) || !Job::isChosen(m_job.ReferenceFile))
        return QString();
    const QFileInfo info(m_job.ReferenceFile);
    if (!info.isFile())
        return QString();
    // The reference parse is cached and reloaded when the path, size or modification time differs.
    // A failed load returns empty text and keeps the old cache.
    if (!m_reference || m_referencePath != m_job.ReferenceFile || info.size() != m_referenceSize ||
        info.lastModified() != m_referenceTime) {
        auto document = std::make_unique<IniDocument>();
        if (!IniDocument::load(m_job.ReferenceFile, *document))
            return QString();
        m_reference = std::move(document);
        m_referencePath = m_job.ReferenceFile;
        m_referenceSize = info.size();
        m_referenceTime = info.lastModified();
    }
    const JobRow& target = m_rows[row - 1];
    // A key missing from the reference gives an empty string.
    return m_reference->value(target.section, target.key).value_or(QString());
}

} // namespace quillby
