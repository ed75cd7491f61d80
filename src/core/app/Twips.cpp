/*
 * Converts between twips and pixels with the primary screen's logical DPI. It falls back to 96
 * when there is no GUI application, no screen or a non-positive DPI. For example, 1,440 twips at
 * 96 DPI is 96 pixels.
 */
#include "app/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace quillby::Twips {

namespace {

QScreen* screen()
{
    // Without a QGuiApplication there are no screens to ask, so null is returned and the 96 DPI
    // fallback applies.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}

// Pixels as an int; sizes read from a settings file can be any number at all.
int toInt(double pixels)
{
    constexpr double limit = 1 << 24;
    // NaN becomes 0 and anything beyond ±2^24 is clamped first, so the rounded value always fits
    // an int.
    return static_cast<int>(std::lround(std::isnan(pixels) ? 0.0 : std::clamp(pixels, -limit, limit)));
}

} // namespace

double dpiX()
{
    const QScreen* s = screen();
    return s && s->logicalDotsPerInchX() > 0 ? s->logicalDotsPerInchX() : 96.0;
}

double dpiY()
{
    const QScreen* s = screen();
    return s && s->logicalDotsPerInchY() > 0 ? s->logicalDotsPerInchY() : 96.0;
}

int toPixelsX(double twips)
{
    return toInt(twips * dpiX() / PerInch);
}

int toPixelsY(double twips)
{
    return toInt(twips * dpiY() / PerInch);
}

double fromPixelsX(int pixels)
{
    return pixels * PerInch / dpiX();
}

double fromPixelsY(int pixels)
{
    return pixels * PerInch / dpiY();
}

QRect toPixels(double left, double top, double width, double height)
{
    return {toPixelsX(left), toPixelsY(top), toPixelsX(width), toPixelsY(height)};
}

} // namespace quillby::Twips
