#pragma once

#include "job/Job.h"
#include "job/JobRow.h"

#include <QList>
#include <QString>

namespace quillby {

// Reads a job's original and looks up each key's translation in the translated file, in
// one of two ways: normal (names matched without case or surrounding spaces, values
// trimmed) or safe (the literal rescan rule). Each file is read once.
namespace JobReader {

struct Outcome
{
    bool originalFound = false; // false: nothing was read, and the job should stay as it is
    QList<JobRow> rows;
    // Sentences for the user on files that could not be used; empty when all went well.
    QStringList problems;
};

Outcome read(const Job& job, bool safeMode);

} // namespace JobReader
} // namespace quillby
