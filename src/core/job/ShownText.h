#pragma once

#include <QString>

namespace quillby::ShownText {

// How much of a text the widgets lay out. Their layout cost grows faster than the text, so
// a value of a million characters would freeze the window; the whole text is always kept.
constexpr qsizetype CellLimit = 1000;      // a grid cell, the status bar
constexpr qsizetype WrapLimit = 20000;     // a text box still wraps its lines
constexpr qsizetype EditLimit = 100000;    // a text box or a cell editor still takes the whole text
constexpr qsizetype ShortenedSize = 10000; // what a box shows of a longer text

constexpr qsizetype MessageLineLimit = 300; // a line of a question or a report
constexpr qsizetype MessageLines = 40;      // the lines of a question or a report

// The text, or its first `limit` characters and an ellipsis; a surrogate pair is never split.
QString shortened(const QString& text, qsizetype limit);

// A text for a question or a report, which must stay quick to lay out and fit the screen
// whatever texts it quotes: each long line is cut with its full length stated, and lines
// past the last that fits are left out with their number stated.
QString forMessage(const QString& text);

// A text for a tooltip, which would read "<b>" in it as a tag: shown as plain text with its
// line breaks and spaces, shortened past ShortenedSize; "" for "".
QString forToolTip(const QString& text);

} // namespace quillby::ShownText
