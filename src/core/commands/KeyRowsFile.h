#pragma once

#include "ini/Result.h"
#include "job/JobRow.h"

#include <QList>
#include <QString>

#include <functional>

namespace quillby {

class IniDocument;

// Builds a language file from the job's key rows in memory, for one atomic write: the same
// bytes as writing the rows key by key into an empty file of the chosen style.
namespace KeyRowsFile {

// An empty document in the encoding, BOM and line-end style of the file at path. A path
// never chosen, or a file that does not exist, gives the engine's defaults; a file that
// cannot be read gives a failure, since its style is unknown.
Result emptyInStyleOf(const QString& path, IniDocument& document);

// Writes each key row that take() accepts, in row order, under its own section and key,
// with the text the table shows for it. Stops at the first row the document refuses.
// take() gets the row's number (from 1) with the row.
Result write(IniDocument& document, const QList<JobRow>& rows,
             const std::function<bool(int number, const JobRow& row)>& take);

} // namespace KeyRowsFile
} // namespace quillby
