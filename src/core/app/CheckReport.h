#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quillby {

struct CommandLine;

// The checks of the window, run on a job from the command line for a pipeline: loads the job
// without a window, a lock or a write, and prints one line per finding in the compilers'
// form ("FILE:LINE: warning: [check] text") or as JSON, then a summary.
namespace CheckReport {

struct Output
{
    int status = 0; // 0 clean, 1 findings of the checks that count, 2 the job could not be read
    QByteArray out;
    QByteArray err;
};

Output run(const CommandLine& command);

} // namespace CheckReport
} // namespace quillby
