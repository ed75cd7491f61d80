/*
 * Trims texts before widgets lay them out. shortened() cuts a text to a character count and adds
 * an ellipsis, forMessage() applies it line by line and caps the number of lines, and forToolTip()
 * escapes a text and keeps its spacing for rich-text display.
 */
#include "job/ShownText.h"

#include <QCoreApplication>
#include <QStringList>

namespace quillby::ShownText {

QString shortened(const QString& text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    qsizetype cut = limit;
    // Example: with limit 5 and a high surrogate at index 4, the cut moves to 4, so the pair at
    // 4–5 is dropped whole.
    if (cut > 0 && text[cut - 1].isHighSurrogate())
        --cut;
    return text.first(cut) + QChar(0x2026);
}

QString forMessage(const QString& text)
{
    if (text.size() <= MessageLineLimit)
        return text;
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList shown;
    for (const QString& line : lines) {
        // After MessageLines lines, the total line count replaces the rest; a text of exactly 40
        // lines never gets it.
        if (shown.size() == MessageLines) {
            shown << QCoreApplication::translate("ShownText", "[%L1 lines in all]", "LinesInAll").arg(lines.size());
            break;
        }
        if (line.size() <= MessageLineLimit)
            shown << line;
        else
            shown << shortened(line, MessageLineLimit) + QLatin1Char(' ') +
                         QCoreApplication::translate("ShownText", "[%L1 characters in all]", "LineCharactersInAll")
                             .arg(line.size());
    }
    return shown.join(QLatin1Char('\n'));
}

QString forToolTip(const QString& text)
{
    if (text.isEmpty())
        return QString();
    return QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>")
        .arg(shortened(text, ShortenedSize).toHtmlEscaped());
}

} // namespace quillby::ShownText
