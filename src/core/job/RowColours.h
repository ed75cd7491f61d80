#pragma once

#include "job/JobRow.h"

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
// A row whose last write failed: a dark orange on a pale yellow, unlike every colour above.
constexpr int NotSavedColour = 0x0050C0;
constexpr int NotSavedBackColour = 0xC0F8FF;

// A cell whose colour is DefaultColour has the table's default look.
constexpr int DefaultColour = -1;

// The look of a key row's translation cell in each state.
constexpr int foreColourOf(RowState state)
{
    switch (state) {
    case RowState::Untranslated:
        return UntranslatedColour;
    case RowState::Edited:
        return EditedColour;
    case RowState::Replaced:
        return ReplacedColour;
    case RowState::NotSaved:
        return NotSavedColour;
    case RowState::Section:
    case RowState::Translated:
        break;
    }
    return DefaultColour;
}

constexpr int backColourOf(RowState state)
{
    return state == RowState::NotSaved ? NotSavedBackColour : DefaultColour;
}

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
