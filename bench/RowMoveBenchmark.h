#pragma once

#include "LoadBenchmark.h"

namespace quillby::bench {

// One change of the current row in the real main window, on the offscreen platform: the
// panes follow it (the tree, the path, both boxes and the reference translation from a 3 MB
// reference file), against a whole load of the same job in that window.
void runRowMoveBenchmarks(const SyntheticJob& job50k, const Timer& medianMs, const Reporter& report);

} // namespace quillby::bench
