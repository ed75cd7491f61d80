#include "job/RecentJobs.h"

#include "ini/IniDocument.h"
#include "ini/ProfileAccess.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace quillby {

namespace {

const QString Section = QStringLiteral("Recent Jobs");

QString keyOf(const char* name, int index)
{
    return QLatin1String(name) + QString::number(index + 1);
}

QString absolute(const QString& path)
{
    return Job::isChosen(path) ? QFileInfo(path).absoluteFilePath() : Job::unchosenPath();
}

bool sameJob(const Job& a, const Job& b)
{
    return a.OriginalFile == b.OriginalFile && a.TranslationFile == b.TranslationFile &&
           a.ReferenceFile == b.ReferenceFile;
}

QString tr(const char* text, const char* id)
{
    return QCoreApplication::translate("RecentJobs", text, id);
}

} // namespace

RecentJobs RecentJobs::read(const QString& settingsFile)
{
    RecentJobs recent;
    // The file is read once for all thirty keys, at every start.
    IniDocument settings;
    if (!IniDocument::load(settingsFile, settings))
        return recent;
    for (int i = 0; i < Capacity; ++i) {
        Job job;
        job.OriginalFile = settings.value(Section, keyOf("Original", i)).value_or(QString());
        job.TranslationFile = settings.value(Section, keyOf("Trans", i)).value_or(QString());
        job.ReferenceFile = settings.value(Section, keyOf("Alt", i)).value_or(QString());
        const QString language = settings.value(Section, keyOf("Language", i)).value_or(QString()).trimmed();
        // A hand-edited list may have gaps or repeats; neither makes an item.
        if (!Job::isChosen(job.OriginalFile) || !Job::isChosen(job.TranslationFile))
            continue;
        if (!Job::isChosen(job.ReferenceFile))
            job.ReferenceFile = Job::unchosenPath();
        if (std::none_of(recent.m_jobs.cbegin(), recent.m_jobs.cend(),
                         [&job](const Job& kept) { return sameJob(kept, job); })) {
            recent.m_jobs.append(job);
            recent.m_languages.append(language);
        }
    }
    return recent;
}

Result RecentJobs::write(const QString& settingsFile) const
{
    return ChangeProfileDocument(settingsFile, [this](IniDocument& document) {
        for (int i = 0; i < Capacity; ++i) {
            const Job job = m_jobs.value(i, Job{QString(), QString(), QString()});
            for (const auto& [name, path] :
                 {std::pair{"Original", job.OriginalFile}, std::pair{"Trans", job.TranslationFile},
                  std::pair{"Alt", job.ReferenceFile}}) {
                if (Result done = document.setValue(Section, keyOf(name, i), path); !done)
                    return done;
            }
            // A job without a chosen language adds no line.
            const QString language = m_languages.value(i);
            if (language.isEmpty() && !document.value(Section, keyOf("Language", i)))
                continue;
            if (Result done = document.setValue(Section, keyOf("Language", i), language); !done)
                return done;
        }
        return Result::success();
    });
}

void RecentJobs::add(const Job& job)
{
    if (!Job::isChosen(job.OriginalFile) || !Job::isChosen(job.TranslationFile))
        return;
    const Job kept{absolute(job.OriginalFile), absolute(job.TranslationFile), absolute(job.ReferenceFile)};
    // The language goes with the translated file, whichever job it was chosen in.
    const QString chosen = language(kept.TranslationFile);
    for (qsizetype i = m_jobs.size() - 1; i >= 0; --i) {
        if (sameJob(m_jobs[i], kept)) {
            m_jobs.removeAt(i);
            m_languages.removeAt(i);
        }
    }
    m_jobs.prepend(kept);
    m_languages.prepend(chosen);
    while (m_jobs.size() > Capacity) {
        m_jobs.removeLast();
        m_languages.removeLast();
    }
}

QString RecentJobs::language(const QString& translatedFile) const
{
    const QString path = absolute(translatedFile);
    for (qsizetype i = 0; i < m_jobs.size(); ++i) {
        if (m_jobs[i].TranslationFile == path && !m_languages[i].isEmpty())
            return m_languages[i];
    }
    return QString();
}

void RecentJobs::setLanguage(const QString& translatedFile, const QString& language)
{
    const QString path = absolute(translatedFile);
    for (qsizetype i = 0; i < m_jobs.size(); ++i) {
        if (m_jobs[i].TranslationFile == path)
            m_languages[i] = language;
    }
}

QString RecentJobs::caption(const Job& job)
{
    return tr("%1 \u2190 %2", "RecentJobCaption")
        .arg(QFileInfo(job.TranslationFile).fileName(), QFileInfo(job.OriginalFile).fileName());
}

QString RecentJobs::details(const Job& job)
{
    QString text = tr("Original: %1\nTranslated: %2", "RecentJobFiles").arg(job.OriginalFile, job.TranslationFile);
    if (Job::isChosen(job.ReferenceFile))
        text += QLatin1Char('\n') + tr("Reference: %1", "RecentJobReference").arg(job.ReferenceFile);
    return text;
}

} // namespace quillby
