/*
 * Builds a row's findings in a fixed order. First comes a not-saved sentence with the write's
 * error, then each of the session's warnings for the row, then one sentence naming the distinct
 * misspelled words of the shown translation. lines turns the findings into plain text lines.
 */
#include "session/RowFindings.h"

#include "job/JobStore.h"
#include "review/RowWarnings.h"
#include "session/JobSession.h"
#include "spelling/MisspelledWords.h"
#include "spelling/SpellChecker.h"

#include <QCoreApplication>

namespace quillby::RowFindings {

namespace {

QString tr(const char* text, const char* id)
{
    return QCoreApplication::translate("RowFindings", text, id);
}

} // namespace

QList<RowFinding> of(const JobSession& session, int row, const SpellChecker& checker)
{
    const JobStore& store = session.store();
    // A row that isKeyRow rejects gets no findings at all.
    if (!store.isKeyRow(row))
        return {};
    QList<RowFinding> findings;
    const JobRow& target = store.row(row);
    if (target.state == RowState::NotSaved)
        findings.append({RowFinding::Kind::NotSaved, tr("Not saved: %1", "FindingNotSaved").arg(target.error)});
    for (const CheckWarning& warning : session.warnings().warnings(row))
        findings.append({RowFinding::Kind::Warning, warning.text});
    if (checker.isOpen()) {
        QStringList words;
        for (const TextWord& word : MisspelledWords::find(checker, target.shownTranslation(), target.original)) {
            // Repeated words are named once, in order of first appearance: "teh cat teh dgo" gives
            // teh and dgo.
            if (!words.contains(word.word))
                words.append(word.word);
        }
        if (!words.isEmpty()) {
            // Each word is put in curly quotes and the words are joined with commas, so teh and
            // dgo read “teh”, “dgo”.
            const QString quoted = QStringLiteral("\u201C%1\u201D").arg(words.join(QStringLiteral("\u201D, \u201C")));
            findings.append(
                {RowFinding::Kind::Spelling, tr("Not in the dictionary: %1.", "FindingSpelling").arg(quoted)});
        }
    }
    return findings;
}

QStringList lines(const QList<RowFinding>& findings)
{
    QStringList texts;
    for (const RowFinding& finding : findings)
        texts.append(finding.text);
    return texts;
}

} // namespace quillby::RowFindings
