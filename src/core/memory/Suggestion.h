#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

namespace quillby {

// A translation the memory offers for an original: 100 for the same original, else how
// alike the two originals are, word by word.
struct Suggestion
{
    QString original;
    QString translation;
    QString file;
    QString section;
    QString key;
    int percent = 0;
};

} // namespace quillby

Q_DECLARE_METATYPE(quillby::Suggestion)
