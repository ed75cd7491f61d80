/*
 * Formats one character for refusal messages, quoting it and giving its code point.
 */
#include "ini/IniText.h"

namespace quillby::detail {

QString describeCharacter(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    // A surrogate pair gives one code point, and the hex is padded to four digits: "é" gives
    // U+00E9.
    const char32_t cp = pair ? QChar::surrogateToUcs4(c, text[i + 1]) : c.unicode();
    return QStringLiteral("\"%1\" (U+%2)")
        .arg(text.sliced(i, pair ? 2 : 1), QString::number(quint32(cp), 16).toUpper().rightJustified(4, u'0'));
}

} // namespace quillby::detail
