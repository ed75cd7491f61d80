/*
 * Runs the window's checks for --check. It builds a Job from the two paths and indexes the files'
 * lines on another thread. Meanwhile a JobSession reads the job with the spelling language
 * remembered for the translation. JobFindings::collect then hands each finding to a callback that
 * appends a text line or a JSON object. Status is 1 when a finding's check is in failOn, and 2
 * when the job cannot be read, with the messages on err. The summary comes last, as a line or
 * beside the findings in JSON.
 */
#include "app/CheckReport.h"

#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "job/RecentJobs.h"
#include "localisation/CountedPhrase.h"
#include "session/JobFindings.h"
#include "session/JobSession.h"
#include "spelling/RowSpelling.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <future>

namespace quillby::CheckReport {

namespace {

QByteArray summaryLine(const QString& file, const JobFindings::Summary& summary, qsizetype findings)
{
    // No keys counts as 100%. The product is taken in qint64 so that done × 100 cannot overflow
    // int. For example, 37 done of 40 gives 92.
    const int percent = summary.keys == 0 ? 100 : int(qint64(summary.done) * 100 / summary.keys);
    return QStringLiteral("%1: %2, %3 done (%4%), %5 untranslated, %6 marked identical on purpose, %7 the original "
                          "does not have; %8\n")
        .arg(QDir::toNativeSeparators(file), countedPhrase(summary.keys, QStringLiteral("key"), QStringLiteral("keys")))
        .arg(summary.done)
        .arg(percent)
        .arg(summary.untranslated)
        .arg(summary.marked)
        .arg(countedPhrase(summary.extraKeys, QStringLiteral("key"), QStringLiteral("keys")),
             countedPhrase(findings, QStringLiteral("finding"), QStringLiteral("findings")))
        .toUtf8();
}

} // namespace

Output run(const CommandLine& command)
{
    Output output;
    Job job;
    job.OriginalFile = command.job.value(0);
    job.TranslationFile = command.job.value(1);
    // No reference translation is used.
    job.ReferenceFile = Job::unchosenPath();
    // The lines the findings point at are read while the session loads: neither writes.
    std::future<JobFindings::FileLines> lines =
        std::async(std::launch::async, [job] { return JobFindings::indexLines(job); });
    // The spelling language chosen for the job in the window, as the window would check it.
    const QString settings = command.settingsFile.isEmpty() ? AppPaths::defaultSettingsFile() : command.settingsFile;
    const QString language = RecentJobs::read(settings).language(job.TranslationFile);
    JobSession session;
    QStringList problems;
    // A read that succeeds but reports problems still fails the run. A read that fails without a
    // problem gets a message naming the original file.
    if (!session.read(job, &problems, language) || !problems.isEmpty()) {
        if (problems.isEmpty())
            problems << QStringLiteral("The original file could not be read: %1").arg(job.OriginalFile);
        // Each problem goes on its own line with its own "quillby: " prefix.
        output.err =
            (QStringLiteral("quillby: ") + problems.join(QStringLiteral("\nquillby: ")) + QLatin1Char('\n')).toUtf8();
        output.status = 2;
        return output;
    }
    const bool json = command.format == QLatin1String("json");
    QJsonArray list;
    qsizetype count = 0;
    bool counts = false;
    // The two files' names, converted once for every line.
    QString lastFile;
    QByteArray lastFileBytes;
    // get waits for the indexing thread, whose lines collect needs.
    const JobFindings::FileLines fileLines = lines.get();
    // The spelling is checked on its own thread while the lines are read.
    session.spelling().finishCheck();
    const JobFindings::Summary summary =
        JobFindings::collect(session, fileLines, [&](const JobFindings::Finding& finding) {
            ++count;
            // Findings of checks outside failOn are still reported but leave the status at 0.
            counts = counts || command.failOn.contains(finding.check);
            const QString where = finding.section + QLatin1Char('\\') + finding.key;
            if (json) {
                list.append(QJsonObject{{QStringLiteral("file"), finding.file},
                                        {QStringLiteral("line"), finding.line},
                                        {QStringLiteral("check"), finding.check},
                                        {QStringLiteral("section"), finding.section},
                                        {QStringLiteral("key"), finding.key},
                                        {QStringLiteral("text"), where + QStringLiteral(": ") + finding.text}});
                return;
            }
            if (finding.file != lastFile) {
                lastFile = finding.file;
                lastFileBytes = QDir::toNativeSeparators(lastFile).toUtf8();
            }
            // A line reads, for example, "C:\lang\de.lng:12: warning: [check] Menu\Open: text".
            output.out += lastFileBytes;
            output.out += ':';
            output.out += QByteArray::number(finding.line);
            output.out += ": warning: [";
            output.out += finding.check.toUtf8();
            output.out += "] ";
            output.out += where.toUtf8();
            output.out += ": ";
            output.out += finding.text.toUtf8();
            output.out += '\n';
        });
    output.status = counts ? 1 : 0;
    if (json) {
        const QJsonObject totals{{QStringLiteral("keys"), summary.keys},
                                 {QStringLiteral("done"), summary.done},
                                 {QStringLiteral("untranslated"), summary.untranslated},
                                 {QStringLiteral("marked"), summary.marked},
                                 {QStringLiteral("extraKeys"), summary.extraKeys},
                                 {QStringLiteral("findings"), int(count)}};
        // In JSON mode nothing was written to out before, so the document is all of it.
        output.out = QJsonDocument(QJsonObject{{QStringLiteral("findings"), list}, {QStringLiteral("summary"), totals}})
                         .toJson();
        return output;
    }
    // The summary is named after the translated file.
    output.out += summaryLine(job.TranslationFile, summary, count);
    return output;
}

} // namespace quillby::CheckReport
