#pragma once

#include "ini/Result.h"

#include <QList>
#include <QString>

namespace quillby {

// Translations whose write failed, kept outside the translated file so that neither a logout
// nor a close loses them: one file per translated file, in the program's data folder,
// replaced atomically each time. The file names the translated file it belongs to, and the
// texts are kept exactly, line breaks included.
namespace RecoveryFile {

struct Row
{
    QString section;
    QString key;
    QString original;
    QString text;  // what was typed
    QString error; // why its write failed
    bool operator==(const Row& other) const = default;
};

// Where the rows of the translated file are kept, in folder.
QString pathFor(const QString& folder, const QString& translationFile);

// Keeps the rows, or removes the file when there are none.
Result write(const QString& path, const QString& translationFile, const QList<Row>& rows);

// The rows kept for the translated file; none when there is no file. A file that cannot be
// read or that belongs to another translated file gives a failure that says so.
Result read(const QString& path, const QString& translationFile, QList<Row>& rows);

} // namespace RecoveryFile
} // namespace quillby
