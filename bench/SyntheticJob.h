#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace quillby::bench {

// A generated translation job: an original and a translated language file in one folder,
// with the same sections and keys in the same order.
struct SyntheticJob
{
    QString originalFile;
    QString translationFile;
    std::vector<std::pair<QString, QString>> keys; // section and key of every key line, in file order
    qint64 translationBytes = 0;
};

// Writes a job of sections × keysPerSection keys into folder: CR LF line ends, values of 20
// to 80 characters, and a translated file holding every key, 90% of them with a text of
// their own and the rest still equal to the original. The same seed gives the same files.
// With markup, the values look more like interface texts: about half of them carry an
// accelerator, a placeholder, an escape sequence or a final colon or ellipsis, which the
// translation keeps in most cases and loses in a few.
SyntheticJob generateJob(const QString& folder, int sections, int keysPerSection, quint32 seed = 1,
                         bool markup = false);

} // namespace quillby::bench
