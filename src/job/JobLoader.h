#pragma once

#include "job/Job.h"

namespace quillby {

class JobStore;
class LoadWindow;
class SectionTree;
class TranslationTable;

// Builds the table and the tree from the job's original file, looks up each key's
// translation, colours the rows, and brings back the bookmarked row.
namespace JobLoader {

struct Options
{
    bool safeMode = false;
    QString settingsFile;            // where the bookmark is read
    JobStore* store = nullptr;       // receives the rows, when given
    QStringList* problems = nullptr; // receives sentences on files that could not be used
};

// Returns false, changing nothing, when the original file does not exist.
bool LoadFile(const Job& job, const Options& options, TranslationTable& table, SectionTree& tree, LoadWindow& window);

// The bookmark as stored: a whole number, or 0 for any other text.
int readBookmark(const QString& settingsFile);

} // namespace JobLoader
} // namespace quillby
