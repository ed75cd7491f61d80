#pragma once

#include "LoadBenchmark.h"
#include "SyntheticJob.h"

namespace quillby::bench {

// The translation memory: a 50,000-key job's first load into an empty memory and its
// later loads, which find the changed originals, each against the job's load; and the
// suggestions for one row from a generated memory of 1,000,000 units.
void runMemoryBenchmarks(const SyntheticJob& job50k, double load50kMs, const Timer& medianMs, const Reporter& report);

} // namespace quillby::bench
