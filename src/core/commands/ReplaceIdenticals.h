#pragma once

#include "ini/Result.h"

#include <QList>
#include <QString>

namespace quillby {

class CommandHost;
class JobStore;

// Copies the translation of one row to every row with exactly the same original text (the
// row itself included) and writes them all as one batch: every row is written and marked
// Replaced, or, when the write fails, none changes at all.
namespace ReplaceIdenticals {

// A row may be the source only when it is a key row whose original does not begin with "[".
bool accepts(const JobStore& store, int row);

// The confirmation, with a warning line first when the row is still untranslated.
QString question(const JobStore& store, int row);

// The key rows whose original equals the row's, in row order.
QList<int> matchingRows(const JobStore& store, int row);

// Writes the row's translation to every matching row; *count gets how many were written.
Result replace(JobStore& store, int row, int* count = nullptr);

// The command on the current row: a refused row only beeps; otherwise it asks, replaces,
// and reports the number of other rows changed, or why none was.
void run(JobStore& store, int row, CommandHost& host);

QString caption();

} // namespace ReplaceIdenticals
} // namespace quillby
