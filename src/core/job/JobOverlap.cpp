/*
 * Compares file identities rather than path text, so two spellings of one file still match. The
 * first match becomes a translated sentence that names both files with native separators. Paths
 * that were never chosen are never compared.
 */
#include "job/JobOverlap.h"

#include "ini/FileIdentity.h"

#include <QCoreApplication>
#include <QDir>

namespace quillby::JobOverlap {

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString translationProblem(const Job& job)
{
    // A translated file never chosen cannot overlap anything.
    if (!Job::isChosen(job.TranslationFile))
        return QString();
    const FileIdentity translation(job.TranslationFile);
    // The original is checked before the reference, so when both match, only the original is
    // named.
    if (Job::isChosen(job.OriginalFile) && translation == FileIdentity(job.OriginalFile))
        return QCoreApplication::translate("JobOverlap", "The translated file \"%1\" is the original file \"%2\".",
                                           "TranslatedIsOriginal")
            .arg(shown(job.TranslationFile), shown(job.OriginalFile));
    if (Job::isChosen(job.ReferenceFile) && translation == FileIdentity(job.ReferenceFile))
        return QCoreApplication::translate("JobOverlap", "The translated file \"%1\" is the reference file \"%2\".",
                                           "TranslatedIsReference")
            .arg(shown(job.TranslationFile), shown(job.ReferenceFile));
    return QString();
}

QString settingsProblem(const Job& job, const QString& settingsFile)
{
    // An empty settings path means there is nothing to compare.
    if (settingsFile.isEmpty())
        return QString();
    const FileIdentity settings(settingsFile);
    // The files are checked in this order and the first match is named. The role word is inserted
    // untranslated.
    const struct
    {
        const QString& path;
        const char* role;
    } files[] = {{job.OriginalFile, "original"}, {job.TranslationFile, "translated"}, {job.ReferenceFile, "reference"}};
    for (const auto& file : files) {
        if (Job::isChosen(file.path) && settings == FileIdentity(file.path))
            return QCoreApplication::translate("JobOverlap", "The settings file \"%1\" is the job's %2 file \"%3\".",
                                               "SettingsIsJobFile")
                .arg(shown(settingsFile), QLatin1String(file.role), shown(file.path));
    }
    return QString();
}

} // namespace quillby::JobOverlap
