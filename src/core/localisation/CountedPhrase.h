#pragma once

#include "localisation/MessageLanguage.h"

#include <QCoreApplication>
#include <QString>

namespace quillby {

// "1 key" or "3 keys": English messages name counts with the word's own plural, not "key(s)".
inline QString countedPhrase(qsizetype count, const QString& one, const QString& many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

// A message that names a count, in the interface language: its forms are joined by "|",
// the one for a single thing first ("%n key|%n keys"), and %n stands for the count. A
// language file gives its own forms under the same id.
inline QString countedText(const char* context, const char* forms, const char* id, qsizetype count)
{
    const QStringList texts = QCoreApplication::translate(context, forms, id, int(count)).split(QLatin1Char('|'));
    return MessageLanguage::takesFirstForm(count) || texts.size() < 2 ? texts.first() : texts.at(1);
}

} // namespace quillby
