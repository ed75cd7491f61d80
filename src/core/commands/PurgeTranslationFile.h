#pragma once

#include "ini/Result.h"

#include <QString>

namespace quillby {

class CommandHost;
class JobStore;

// Rebuilds the translated file from the job's rows, so that it holds exactly the original's
// keys in the original's order, each with the text the table shows: sections in the order
// of their first key row, keys in row order, sections without keys left out. Everything
// else in the old file (comments, blank lines, keys the original lacks) is dropped.
//
// The new file is built in memory and replaces the old one through the store, in one atomic
// write, in the old file's encoding, BOM and line-end style: a failure on the way leaves the
// old file exactly as it was, never half rebuilt. The rows then hold what the file holds: a
// row whose earlier write failed is saved by the purge that writes its text.
namespace PurgeTranslationFile {

struct Counts
{
    int keys = 0;
    int untranslated = 0; // keys whose shown translation equals their original
};

Result purge(JobStore& store, Counts* counts = nullptr);

// The command: asks first, rebuilds under the busy pointer, then reports the counts, or
// why the file was left as it was.
void run(JobStore& store, CommandHost& host);

QString caption();

} // namespace PurgeTranslationFile
} // namespace quillby
