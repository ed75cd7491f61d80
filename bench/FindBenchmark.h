#pragma once

#include "LoadBenchmark.h"

namespace quillby::bench {

// A search that finds nothing, over every row of a 200,000-key job in each column, against
// one whole load of the same job. Find must stay a small fraction of a load.
void runFindBenchmarks(const Timer& medianMs, const Reporter& report);

} // namespace quillby::bench
