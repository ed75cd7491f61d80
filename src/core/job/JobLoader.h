#pragma once

#include "job/Job.h"

#include <QStringList>

namespace quillby {

class JobStore;
class LoadWindow;
class SectionTree;
class TranslationTable;

// Reads the job's original file into the store, with each key's translation, and brings
// back the bookmarked row. The table and the tree are views of the store and follow it.
namespace JobLoader {

struct Options
{
    bool safeMode = false;
    QString settingsFile;            // where the bookmark is read
    JobStore* store = nullptr;       // receives the rows; without one, the table's store or a new one
    QStringList* problems = nullptr; // receives sentences on files that could not be used
};

// Returns false, changing nothing, when the original file does not exist. The table and the
// tree are attached to the store if they are not yet.
bool LoadFile(const Job& job, const Options& options, TranslationTable& table, SectionTree& tree, LoadWindow& window);

// The bookmark as stored: a whole number, or 0 for any other text.
int readBookmark(const QString& settingsFile);

} // namespace JobLoader
} // namespace quillby
