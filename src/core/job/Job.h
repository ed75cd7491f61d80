#pragma once

#include <QString>

namespace quillby {

// The three files of a translation job. A path never chosen holds "Select"; it names no
// file, and nothing is ever read from it or written to it.
struct Job
{
    static QString unchosenPath() { return QStringLiteral("Select"); }
    static bool isChosen(const QString& path)
    {
        const QString trimmed = path.trimmed();
        return !trimmed.isEmpty() && trimmed != unchosenPath();
    }

    QString OriginalFile = unchosenPath();
    QString TranslationFile = unchosenPath();
    QString ReferenceFile = unchosenPath();
};

} // namespace quillby
