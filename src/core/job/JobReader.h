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

// The translated file's text for each of the rows as read() would give it now ("" for a
// section row), reading the file once. Problems are added as read() reports them.
QStringList translationsOf(const Job& job, bool safeMode, const QList<JobRow>& rows, QStringList& problems);

} // namespace JobReader
} // namespace quillby
