#pragma once

#include "ini/Result.h"

#include <QString>

namespace quillby {

class CommandHost;
class JobProgress;
class JobStore;

// Rebuilds the translated file from the job's rows, so that it holds exactly the original's
// keys in the original's order: sections in the order of their first key row, keys in row
// order, sections without keys left out. Everything else in the old file (comments, blank
// lines, keys the original lacks) is dropped. Each key keeps the text the file holds at the
// time of the write; a key we wrote in this run gets ours (asking first where another
// program changed it since); a row whose write failed is not written, and stays not saved.
//
// The new file is built in memory and replaces the old one through the store, in one atomic
// write, in the old file's encoding, BOM and line-end style: a failure on the way leaves the
// old file exactly as it was, never half rebuilt. The store's undo puts the old bytes back.
namespace PurgeTranslationFile {

struct Counts
{
    int keys = 0;
    // Keys whose shown translation equals their original, except those with nothing to
    // translate (a key commented out, an empty original), as the progress counts them.
    int untranslated = 0;
};

Result purge(JobStore& store, Counts* counts = nullptr);

// The command: asks first, rebuilds under the busy pointer, then reports the counts, or
// why the file was left as it was. With the job's progress, the counts are the progress
// panel's (keys marked identical on purpose count as translated, and the report says how
// many there are).
void run(JobStore& store, CommandHost& host, const JobProgress* progress = nullptr);

QString caption();

} // namespace PurgeTranslationFile
} // namespace quillby
