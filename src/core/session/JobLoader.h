#pragma once

#include "job/Job.h"

#include <QStringList>

namespace quillby {

class JobSession;
class LoadWindow;

// Reads the job's files into the session, with the window held still meanwhile, and brings
// back the bookmarked row. The window's views follow the session.
namespace JobLoader {

struct Options
{
    QString settingsFile;            // where the bookmark and the job's language are read
    QStringList* problems = nullptr; // receives sentences on files that could not be used
};

// Returns false, changing nothing, when the original file does not exist.
bool load(const Job& job, const Options& options, JobSession& session, LoadWindow& window);

// The bookmark as stored: a whole number, or 0 for any other text.
int readBookmark(const QString& settingsFile);

} // namespace JobLoader
} // namespace quillby
