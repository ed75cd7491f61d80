#pragma once

#include "ini/Result.h"

#include <QByteArray>
#include <QString>

namespace quillby {

class CommandHost;
class JobStore;

// Writes the keys whose shown translation differs from their original (exact comparison)
// into a language file of their own: sections in the order of their first different key,
// keys in row order. Each run replaces the old output whole, nothing is merged into it, and
// a run that finds no different key leaves no output at all.
//
// The output is built in memory and written atomically, in the translated file's encoding
// and line-end style. An old output that cannot be replaced or removed stays as it was and
// the result says why.
namespace ExtractDifferentKeys {

// Temp.txt in the user's home folder.
QString outputPath();

// A symbolic link at the output is refused, never followed. bytes receives what was written
// ("" when the output was removed).
Result extract(const JobStore& store, const QString& output, int* count = nullptr, QByteArray* bytes = nullptr);

// The command: asks first, extracts under the busy pointer into outputPath(), then reports
// the count and the output's path, or why nothing was extracted. A file there that the last
// run did not write (its SHA-1 is kept in the settings) is replaced only when the user says
// so, or the keys go to another file the user chooses.
void run(const JobStore& store, CommandHost& host);

QString caption();

} // namespace ExtractDifferentKeys
} // namespace quillby
