/*
 * Converts between twips and pixels through the primary screen's logical DPI, with PerInch twips
 * to the inch. Without a GUI application, a screen or a positive DPI, 96 dots per inch is assumed.
 */
#include "app/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace quillby::Twips {

namespace {

QScreen* screen()
{
    // A plain QCoreApplication has no screens. The cast keeps primaryScreen from being asked
    // there.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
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
    // std::lround rounds halves away from zero, so a conversion landing on 12.5 pixels gives 13.
    return static_cast<int>(std::lround(twips * dpiX() / PerInch));
}

int toPixelsY(double twips)
{
    return static_cast<int>(std::lround(twips * dpiY() / PerInch));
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
