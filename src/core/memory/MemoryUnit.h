#pragma once

#include <QMetaType>
#include <QString>

namespace quillby {

// One translation the memory keeps: an original text, its translation into a language, and
// the key it was last confirmed at.
struct MemoryUnit
{
    QString original;
    QString translation;
    QString language;
    QString file; // the translated file
    QString section;
    QString key;
    qint64 confirmed = 0; // seconds since the epoch
};

} // namespace quillby

Q_DECLARE_METATYPE(quillby::MemoryUnit)
