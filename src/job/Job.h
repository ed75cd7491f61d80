#pragma once

#include <QString>

namespace quillby {

// The three files of a translation job. A path never chosen holds "Select"; no such file
// exists, so nothing is loaded from it.
struct Job
{
    static QString unchosenPath() { return QStringLiteral("Select"); }

    QString OriginalFile = unchosenPath();
    QString TranslationFile = unchosenPath();
    QString ReferenceFile = unchosenPath();
};

} // namespace quillby
