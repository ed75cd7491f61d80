#pragma once

#include "ini/Result.h"

#include <cstdio>
#include <cstdlib>

namespace quillby::bench {

// Ends a benchmark that cannot go on, saying why: its figures would mean nothing.
[[noreturn]] inline void die(const char* what)
{
    std::fprintf(stderr, "bench: %s\n", what);
    std::exit(1);
}

[[noreturn]] inline void die(const char* what, const Result& result)
{
    std::fprintf(stderr, "bench: %s: %s\n", what, qPrintable(result.error()));
    std::exit(1);
}

} // namespace quillby::bench
