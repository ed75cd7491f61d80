#pragma once

// What every fuzz target needs to report a finding: a check that aborts with its condition
// and a detail, so that libFuzzer keeps the input; and the oracles' own space trimming,
// written apart from the engine's so that a fault there is not copied into the check.

#include <QString>
#include <QStringView>

#include <cstdio>
#include <cstdlib>

namespace quillby::fuzz {

[[noreturn]] inline void fail(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "CHECK FAILED: %s %s\n", what, qPrintable(detail));
    std::abort();
}

inline QString trimSpaces(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.sliced(from, to - from).toString();
}

} // namespace quillby::fuzz

#define CHECK_SAYING(condition, detail)                                                                                \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::quillby::fuzz::fail(#condition, detail);                                                                 \
    } while (false)
#define CHECK(condition) CHECK_SAYING(condition, QString())
