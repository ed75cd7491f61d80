#pragma once

#include "job/Job.h"

#include <QString>
#include <QtGlobal>

namespace quillby::MemoryBudget {

// What a load of files of these sizes needs at its peak, as measured: each row keeps its
// texts in UTF-16, with the overhead of a string and a row apiece.
qint64 neededToLoad(qint64 originalBytes, qint64 translatedBytes);

// The memory the system can give without swapping; -1 where it does not say.
qint64 availableBytes();

// A sentence that refuses to load the job when it would need more than `available`; ""
// when it fits, and always when available is unknown (-1).
QString refusal(const Job& job, qint64 available);

} // namespace quillby::MemoryBudget
