#pragma once

#include <QColor>

namespace quillby {

// Colours are 0x00BBGGRR integers everywhere in the program, as the settings and the table's
// cell properties hold them. They become QColor in one place only: bgrToColor().
namespace RowColours {

constexpr int HeaderBackColour = 0x800000;   // navy
constexpr int HeaderForeColour = 0xFFFFFF;   // white
constexpr int SectionBackColour = 0xFFC0C0;  // light blue
constexpr int UntranslatedColour = 0x0000FF; // red
constexpr int EditedColour = 0x808000;       // teal
constexpr int ReplacedColour = 0xFF00FF;     // magenta

// A cell whose colour is DefaultColour has the table's default look.
constexpr int DefaultColour = -1;

inline QColor bgrToColor(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

inline int colorToBgr(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace RowColours
} // namespace quillby
