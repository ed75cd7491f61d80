#pragma once

#include "ini/IniDocument.h"
#include "job/Job.h"
#include "job/JobRow.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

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
    // The parse of the translated file read the normal way, and its bytes: the first write
    // uses it while the file still holds those bytes, instead of parsing it again.
    QByteArray translationBytes;
    std::optional<IniDocument> translationDocument;
};

// percent, when given, follows the reading from 0 to 100, for a window to show while it waits
// on another thread.
Outcome read(const Job& job, bool safeMode, std::atomic<int>* percent = nullptr);

// The translated file's text for each of the rows as read() would give it now ("" for a
// section row), reading the file once. Problems are added as read() reports them.
QStringList translationsOf(const Job& job, bool safeMode, const QList<JobRow>& rows, QStringList& problems);

} // namespace JobReader
} // namespace quillby
