#pragma once

#include "ini/Result.h"
#include "job/Job.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace quillby {

// The last jobs loaded, newest first, kept in the settings file so that File → Recent Jobs
// can offer them again at the next start, each with the language chosen for its translated
// file (for spelling), when one was.
class RecentJobs
{
public:
    static constexpr int Capacity = 10;
    // Chosen languages are kept for this many translated files, also once their jobs have
    // left the list.
    static constexpr int LanguageCapacity = 100;

    // The list the settings file holds; none when it holds none or cannot be read.
    static RecentJobs read(const QString& settingsFile);
    // Stores the whole list in one write.
    Result write(const QString& settingsFile) const;

    // Puts the job first, once; beyond the capacity the oldest goes. Paths are kept absolute,
    // so that a job started from a terminal opens again from anywhere.
    void add(const Job& job);
    const QList<Job>& jobs() const { return m_jobs; }

    // The language chosen for a translated file ("it_IT"), "" when none was.
    QString language(const QString& translatedFile) const;
    // Chooses it for each job with that translated file; "" to guess it again.
    void setLanguage(const QString& translatedFile, const QString& language);

    // How a menu names a job: the translated file, then the original it comes from.
    static QString caption(const Job& job);
    // All three paths, for the item's tip.
    static QString details(const Job& job);

private:
    QList<Job> m_jobs;
    QStringList m_languages;                     // by job
    QList<std::pair<QString, QString>> m_chosen; // translated file and language, the latest first
};

} // namespace quillby
