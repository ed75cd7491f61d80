/*
 * Keeps the recent jobs and the per-file spelling languages in two sections of a settings file.
 * read() rebuilds both lists from numbered keys, dropping incomplete or repeated entries, and
 * write() puts them back through ChangeProfileDocument. m_jobs and m_languages are parallel lists
 * that read() and add() change together, index for index, while m_chosen holds file and language
 * pairs apart from the jobs. Paths are compared as stored, so add() and the language lookups make
 * them absolute first.
 */
#include "job/RecentJobs.h"

#include "ini/IniDocument.h"
#include "ini/ProfileAccess.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace quillby {

namespace {

const QString Section = QStringLiteral("Recent Jobs");
const QString LanguagesSection = QStringLiteral("Spelling Languages");

// Keys are numbered from 1 while indices start at 0: keyOf("Trans", 0) gives "Trans1".
QString keyOf(const char* name, int index)
{
    return QLatin1String(name) + QString::number(index + 1);
}

// Every unchosen path maps to Job::unchosenPath(), so all of them compare equal afterwards.
QString absolute(const QString& path)
{
    return Job::isChosen(path) ? QFileInfo(path).absoluteFilePath() : Job::unchosenPath();
}

// The language is left out: two entries with the same three files are one job, whatever language
// each carries.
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
        // Only the first occurrence of a job is kept, with its language; later repeats in the file
        // are dropped.
        if (std::none_of(recent.m_jobs.cbegin(), recent.m_jobs.cend(),
                         [&job](const Job& kept) { return sameJob(kept, job); })) {
            recent.m_jobs.append(job);
            recent.m_languages.append(language);
        }
    }
    // A choice needs a chosen file and a non-empty language, and a file seen again further down is
    // ignored.
    for (int i = 0; i < LanguageCapacity; ++i) {
        const QString file = settings.value(LanguagesSection, keyOf("File", i)).value_or(QString());
        const QString language = settings.value(LanguagesSection, keyOf("Language", i)).value_or(QString()).trimmed();
        if (Job::isChosen(file) && !language.isEmpty() &&
            std::none_of(recent.m_chosen.cbegin(), recent.m_chosen.cend(),
                         [&file](const auto& kept) { return kept.first == file; }))
            recent.m_chosen.append({file, language});
    }
    // Settings of an earlier version kept the choices with the jobs only.
    for (qsizetype i = 0; i < recent.m_jobs.size(); ++i) {
        const QString& file = recent.m_jobs[i].TranslationFile;
        // Folds languages stored only with jobs into m_chosen, in list order, for files not yet
        // chosen there and while it holds fewer than LanguageCapacity pairs.
        if (!recent.m_languages[i].isEmpty() && recent.m_chosen.size() < LanguageCapacity &&
            std::none_of(recent.m_chosen.cbegin(), recent.m_chosen.cend(),
                         [&file](const auto& kept) { return kept.first == file; }))
            recent.m_chosen.append({file, recent.m_languages[i]});
    }
    return recent;
}

Result RecentJobs::write(const QString& settingsFile) const
{
    return ChangeProfileDocument(settingsFile, [this](IniDocument& document) {
        for (int i = 0; i < Capacity; ++i) {
            // Slots past the list's end are written with empty paths, so lines left by a longer
            // list are overwritten rather than kept.
            const Job job = m_jobs.value(i, Job{QString(), QString(), QString()});
            for (const auto& [name, path] :
                 {std::pair{"Original", job.OriginalFile}, std::pair{"Trans", job.TranslationFile},
                  std::pair{"Alt", job.ReferenceFile}}) {
                if (Result done = document.setValue(Section, keyOf(name, i), path); !done)
                    return done;
            }
            // A job without a chosen language adds no line.
            const QString language = m_languages.value(i);
            // An existing Language line is still written, emptied, so that a language cleared
            // since the last write does not come back at read().
            if (language.isEmpty() && !document.value(Section, keyOf("Language", i)))
                continue;
            if (Result done = document.setValue(Section, keyOf("Language", i), language); !done)
                return done;
        }
        // Only as many lines as there are choices, and the ones a longer list left emptied.
        for (int i = 0; i < LanguageCapacity; ++i) {
            const std::pair<QString, QString> chosen = m_chosen.value(i);
            // Stops at the first slot past the choices that has no File line: three choices and
            // five old lines write slots 1 to 3, empty slots 4 and 5, then stop at slot 6.
            if (i >= m_chosen.size() && !document.value(LanguagesSection, keyOf("File", i)))
                break;
            for (const auto& [name, value] : {std::pair{"File", chosen.first}, std::pair{"Language", chosen.second}}) {
                if (Result done = document.setValue(LanguagesSection, keyOf(name, i), value); !done)
                    return done;
            }
        }
        return Result::success();
    });
}

void RecentJobs::add(const Job& job)
{
    if (!Job::isChosen(job.OriginalFile) || !Job::isChosen(job.TranslationFile))
        return;
    // All three paths become absolute before comparing, so the same files given relatively and
    // absolutely match one entry.
    const Job kept{absolute(job.OriginalFile), absolute(job.TranslationFile), absolute(job.ReferenceFile)};
    // The language goes with the translated file, whichever job it was chosen in.
    const QString chosen = language(kept.TranslationFile);
    // Runs backwards so that removeAt() skips no element; the language was read above, before its
    // entry goes.
    for (qsizetype i = m_jobs.size() - 1; i >= 0; --i) {
        if (sameJob(m_jobs[i], kept)) {
            m_jobs.removeAt(i);
            m_languages.removeAt(i);
        }
    }
    m_jobs.prepend(kept);
    m_languages.prepend(chosen);
    // Only the oldest entries beyond Capacity are dropped; the new job at the front stays.
    while (m_jobs.size() > Capacity) {
        m_jobs.removeLast();
        m_languages.removeLast();
    }
}

// A non-empty language stored with a job wins over m_chosen; the first such job in list order,
// newest first, decides.
QString RecentJobs::language(const QString& translatedFile) const
{
    const QString path = absolute(translatedFile);
    for (qsizetype i = 0; i < m_jobs.size(); ++i) {
        if (m_jobs[i].TranslationFile == path && !m_languages[i].isEmpty())
            return m_languages[i];
    }
    for (const auto& [file, language] : m_chosen) {
        if (file == path)
            return language;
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
    // Jobs take the new value even when it is empty; m_chosen loses the old pair in any case and
    // gets a new one at the front only for a chosen file with a language.
    m_chosen.removeIf([&path](const auto& kept) { return kept.first == path; });
    if (!Job::isChosen(path) || language.isEmpty())
        return;
    m_chosen.prepend({path, language});
    // Cutting the tail drops the least recently chosen files: 101 pairs shrink to the 100 newest.
    if (m_chosen.size() > LanguageCapacity)
        m_chosen.resize(LanguageCapacity);
}

// File names only, not full paths; details() gives the paths.
QString RecentJobs::caption(const Job& job)
{
    return tr("%1 \u2190 %2", "RecentJobCaption")
        .arg(QFileInfo(job.TranslationFile).fileName(), QFileInfo(job.OriginalFile).fileName());
}

QString RecentJobs::details(const Job& job)
{
    QString text = tr("Original: %1\nTranslated: %2", "RecentJobFiles").arg(job.OriginalFile, job.TranslationFile);
    // The reference line appears only for a chosen reference file.
    if (Job::isChosen(job.ReferenceFile))
        text += QLatin1Char('\n') + tr("Reference: %1", "RecentJobReference").arg(job.ReferenceFile);
    return text;
}

} // namespace quillby
