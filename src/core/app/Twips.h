#pragma once

#include <QRect>

namespace quillby::Twips {

// Sizes and positions are kept in twips (1,440 to the inch) and turned into pixels through
// the primary screen's logical DPI at the widget edge. Without a screen, 96 DPI is assumed.
constexpr double PerInch = 1440.0;

double dpiX();
double dpiY();

int toPixelsX(double twips);
int toPixelsY(double twips);
double fromPixelsX(int pixels);
double fromPixelsY(int pixels);

// A control's designed place and size, in twips, as a rectangle in pixels.
QRect toPixels(double left, double top, double width, double height);

} // namespace quillby::Twips
