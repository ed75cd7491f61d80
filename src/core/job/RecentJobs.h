#pragma once

#include "ini/Result.h"
#include "job/Job.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quillby {

// The last jobs loaded, newest first, kept in the settings file so that File → Recent Jobs
// can offer them again at the next start, each with the language chosen for its translated
// file (for spelling), when one was.
class RecentJobs
{
public:
    static constexpr int Capacity = 10;

    // The list the settings file holds; none when it holds none or cannot be read.
    static RecentJobs read(const QString& settingsFile);
    // Stores the whole list in one write.
    Result write(const QString& settingsFile) const;

    // Puts the job first, once; beyond the capacity the oldest goes. Paths are kept absolute,
    // so that a job started from a terminal opens again from anywhere.
    void add(const Job& job);
    const QList<Job>& jobs() const { return m_jobs; }

    // The language chosen for a translated file ("it_IT"), "" when none was or the file is not
    // among the jobs.
    QString language(const QString& translatedFile) const;
    // Chooses it for each job with that translated file; "" to guess it again.
    void setLanguage(const QString& translatedFile, const QString& language);

    // How a menu names a job: the translated file, then the original it comes from.
    static QString caption(const Job& job);
    // All three paths, for the item's tip.
    static QString details(const Job& job);

private:
    QList<Job> m_jobs;
    QStringList m_languages; // by job
};

} // namespace quillby
