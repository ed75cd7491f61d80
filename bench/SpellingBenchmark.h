#pragma once

#include "LoadBenchmark.h"

namespace quillby::bench {

// The whole job's spelling check, as it runs on its own thread after a load, with an
// installed dictionary (Italian, else American English), against the job's load: the
// dictionary's opening, the check, and the check over the load. Reports nothing when neither
// dictionary is installed.
void runSpellingBenchmarks(const SyntheticJob& job50k, double load50kMs, const Timer& medianMs, const Reporter& report);

} // namespace quillby::bench
