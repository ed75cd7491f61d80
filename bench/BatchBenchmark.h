#pragma once

#include "LoadBenchmark.h"

namespace quillby::bench {

// Purge, Extract and Replace Identicals on the 50,000-key job, each against one whole load
// of it (load50kMs) or, for the replace, against one single-key write into the same file.
// Runs last: it rewrites the job's translated file.
void runBatchBenchmarks(const SyntheticJob& job50k, double load50kMs, const Timer& medianMs, const Reporter& report);

} // namespace quillby::bench
