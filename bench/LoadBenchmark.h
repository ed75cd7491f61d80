#pragma once

#include "SyntheticJob.h"

#include <functional>

namespace quillby::bench {

using Reporter = std::function<void(const char* name, double value, const char* unit)>;
using Timer = std::function<double(const std::function<void()>& work)>;

// A whole job load into the table and the tree, with a window side that does nothing, in
// normal and safe mode, at 50,000 keys against inih's parse and lookup of the same job, and
// at 10,000 and 200,000 keys for the growth. The peak memory comes from a fresh process
// (program) that only loads the 50,000-key job. Returns the time of one normal load at 50,000
// keys, in milliseconds.
double runLoadBenchmarks(const SyntheticJob& job50k, double inih50kMs, const char* program, const Timer& medianMs,
                         const Reporter& report);

// One core load of a job as the window's load runs it (the store, the progress counts and
// the checks), into fresh models and a window side that does nothing. False when it failed.
bool timeOneCoreLoad(const SyntheticJob& job);

// The child's side: loads the job once and prints the process's peak resident memory in MB.
int loadAndPrintPeakRss(const QString& originalFile, const QString& translationFile);

} // namespace quillby::bench
