#pragma once

#include <QString>

class QWidget;

namespace quillby {

// Carries a window's state, outer size and (for a window that does not open centred) its
// position from one run to the next, in the settings file under the window's object name:
// "WindowState" (0 normal, 2 maximised; 1 minimised is accepted on reading), "Width",
// "Height", "Left", "Top", all in twips.
namespace WindowPlacement {

// The longest leading part of the text that forms a decimal number, "." as the point;
// 0 when there is none.
double leadingNumber(const QString& text);
// Nearest whole number, halves to the even one; values beyond +-9e18 give that bound.
long long roundHalfEven(double value);

// A stored length fitted to what the screen makes available and to a minimum: the length
// itself whenever it lies between the two.
double boundedLength(double stored, double minimum, double available);

struct Geometry
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// Where a restored window goes, in twips. A centred window is centred on the screen; another
// keeps its stored position unless that lies beyond 80% of the screen, when it goes to 0, 0.
Geometry placedGeometry(double width, double height, bool centred, double storedLeft, double storedTop,
                        double screenWidth, double screenHeight);

} // namespace WindowPlacement

// centred: whether the window opens centred on the screen.
void RestoreWindowPlacement(QWidget* window, bool centred);
void SaveWindowPlacement(QWidget* window, bool centred);

} // namespace quillby
