#include "app/CheckReport.h"

#include "app/CommandLine.h"
#include "localisation/CountedPhrase.h"
#include "session/JobFindings.h"
#include "session/JobSession.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quillby::CheckReport {

namespace {

QByteArray summaryLine(const QString& file, const JobFindings::Summary& summary, qsizetype findings)
{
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
    job.ReferenceFile = Job::unchosenPath();
    JobSession session;
    QStringList problems;
    if (!session.read(job, &problems) || !problems.isEmpty()) {
        if (problems.isEmpty())
            problems << QStringLiteral("The original file could not be read: %1").arg(job.OriginalFile);
        output.err =
            (QStringLiteral("quillby: ") + problems.join(QStringLiteral("\nquillby: ")) + QLatin1Char('\n')).toUtf8();
        output.status = 2;
        return output;
    }
    JobFindings::Summary summary;
    const QList<JobFindings::Finding> findings = JobFindings::collect(session, &summary);
    bool counts = false;
    for (const JobFindings::Finding& finding : findings)
        counts = counts || command.failOn.contains(finding.check);
    output.status = counts ? 1 : 0;

    if (command.format == QLatin1String("json")) {
        QJsonArray list;
        for (const JobFindings::Finding& finding : findings) {
            list.append(QJsonObject{{QStringLiteral("file"), finding.file},
                                    {QStringLiteral("line"), finding.line},
                                    {QStringLiteral("check"), finding.check},
                                    {QStringLiteral("section"), finding.section},
                                    {QStringLiteral("key"), finding.key},
                                    {QStringLiteral("text"), finding.text}});
        }
        const QJsonObject totals{{QStringLiteral("keys"), summary.keys},
                                 {QStringLiteral("done"), summary.done},
                                 {QStringLiteral("untranslated"), summary.untranslated},
                                 {QStringLiteral("marked"), summary.marked},
                                 {QStringLiteral("extraKeys"), summary.extraKeys},
                                 {QStringLiteral("findings"), int(findings.size())}};
        output.out = QJsonDocument(QJsonObject{{QStringLiteral("findings"), list}, {QStringLiteral("summary"), totals}})
                         .toJson();
        return output;
    }
    output.out.reserve(findings.size() * 80);
    for (const JobFindings::Finding& finding : findings) {
        output.out += QDir::toNativeSeparators(finding.file).toUtf8() + ':' + QByteArray::number(finding.line) +
                      ": warning: [" + finding.check.toUtf8() + "] " + finding.text.toUtf8() + '\n';
    }
    output.out += summaryLine(job.TranslationFile, summary, findings.size());
    return output;
}

} // namespace quillby::CheckReport
