/*
 * Saves a window's state, outer size and, unless it is centred, its position in twips under the
 * window's object name in the app settings, and restores them. Stored text is read leniently by
 * leadingNumber. placedGeometry then centres the window, or moves it to the corner when its stored
 * origin lies beyond 80% of the screen. Because the stored size includes the frame, a FrameFitter
 * waits until the window is framed and then takes the frame off.
 */
#include "app/WindowPlacement.h"

#include "app/ProfileAccess.h"
#include "app/Twips.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace quillby {

namespace WindowPlacement {

double leadingNumber(const QString& text)
{
    // Takes a leading number with optional spaces, sign, decimals and exponent, and ignores what
    // follows. So "1200px" gives 1200, and "abc" gives 0.
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const double value = match.captured(0).trimmed().toDouble(&ok);
    // A value too large for a double, such as "1e999", reads as 0 rather than infinity.
    return ok && std::isfinite(value) ? value : 0;
}

long long roundHalfEven(double value)
{
    // For example, 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2.
    return static_cast<long long>(std::nearbyint(value)); // the default rounding mode is to nearest, ties to even
}

Geometry placedGeometry(double width, double height, bool centred, double storedLeft, double storedTop,
                        double screenWidth, double screenHeight)
{
    Geometry g{storedLeft, storedTop, width, height};
    if (centred) {
        // The difference is rounded first, then integer division truncates toward zero. A screen
        // 15360 twips wide and a width of 9001 give 6359 / 2 = 3179. A window wider than the
        // screen gets a negative left.
        g.left = static_cast<double>(roundHalfEven(screenWidth - width) / 2);
        g.top = static_cast<double>(roundHalfEven(screenHeight - height) / 2);
    } else if (storedLeft > 0.8 * screenWidth || storedTop > 0.8 * screenHeight) {
        g.left = 0;
        g.top = 0;
    }
    return g;
}

} // namespace WindowPlacement

namespace {

using WindowPlacement::leadingNumber;

constexpr int Normal = 0;
constexpr int Minimised = 1;
constexpr int Maximised = 2;

// Minimised is tested first, so a window flagged both minimised and maximised counts as minimised.
int stateOf(const QWidget* window)
{
    if (window->windowState() & Qt::WindowMinimized)
        return Minimised;
    if (window->windowState() & Qt::WindowMaximized)
        return Maximised;
    return Normal;
}

QSizeF screenTwips()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, 1024 × 768 pixels is assumed.
    const QSize pixels = screen ? screen->geometry().size() : QSize(1024, 768);
    return {Twips::fromPixelsX(pixels.width()), Twips::fromPixelsY(pixels.height())};
}

// Takes the frame off a restored window's size as soon as the system has framed it, so that
// the window keeps its outer size from run to run instead of growing by the frame each time.
class FrameFitter : public QObject
{
public:
    // The window is the parent, so a fitter whose event never comes is destroyed with the window.
    FrameFitter(QWidget* window, QSize outer)
        : QObject(window)
        , m_window(window)
        , m_outer(outer)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::Paint)) {
            const QSize frame = m_window->frameGeometry().size() - m_window->geometry().size();
            // A frame with zero width or height counts as not known yet at Show. The first Paint
            // ends the wait even then, so the fitter never stays on for good.
            if (!frame.isEmpty() || event->type() == QEvent::Paint) {
                // A maximised or minimised window is not resized, but the fitter still removes
                // itself.
                if (!(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
                    m_window->resize((m_outer - frame).expandedTo(QSize(1, 1)));
                m_window->removeEventFilter(this);
                // deleteLater rather than delete, because the object is still inside its own
                // eventFilter call.
                deleteLater();
            }
        }
        // The event always goes on to the window.
        return false;
    }

private:
    QWidget* m_window; // not owned; our parent
    QSize m_outer;
};

QString number(double twips)
{
    return QString::number(WindowPlacement::roundHalfEven(twips));
}

} // namespace

void RestoreWindowPlacement(QWidget* window, bool centred)
{
    const QString section = window->objectName();
    // The default is the window's current state, so a missing key keeps it. A stored "2.6" rounds
    // to 3, which matches no state, leaves the state unchanged, and then returns below.
    const long long state = WindowPlacement::roundHalfEven(
        leadingNumber(GetAppSetting(section, QStringLiteral("WindowState"), QString::number(stateOf(window)))));
    if (state == Maximised)
        window->setWindowState(Qt::WindowMaximized);
    else if (state == Minimised)
        window->setWindowState(Qt::WindowMinimized);
    else if (state == Normal)
        window->setWindowState(Qt::WindowNoState);
    // Any positive state, known or not, keeps the system's geometry. Zero and negative values go
    // on to restore the size.
    if (state > 0)
        return;

    const QRect frame = window->frameGeometry();
    // The defaults are the current frame's size, so missing keys keep the window's size.
    const double width =
        leadingNumber(GetAppSetting(section, QStringLiteral("Width"), number(Twips::fromPixelsX(frame.width()))));
    const double height =
        leadingNumber(GetAppSetting(section, QStringLiteral("Height"), number(Twips::fromPixelsY(frame.height()))));
    double left = 0;
    double top = 0;
    // A centred window ignores any stored position and is placed by placedGeometry.
    if (!centred) {
        left = leadingNumber(GetAppSetting(section, QStringLiteral("Left"), QStringLiteral("0")));
        top = leadingNumber(GetAppSetting(section, QStringLiteral("Top"), QStringLiteral("0")));
    }
    const QSizeF screen = screenTwips();
    const WindowPlacement::Geometry g =
        WindowPlacement::placedGeometry(width, height, centred, left, top, screen.width(), screen.height());

    // resize sets the size inside the frame. Setting the outer size here first is corrected once
    // the frame is known.
    const QSize outer(Twips::toPixelsX(g.width), Twips::toPixelsY(g.height));
    window->resize(outer.expandedTo(QSize(1, 1)));
    window->move(Twips::toPixelsX(g.left), Twips::toPixelsY(g.top));
    // The stored size is the outer one, but the frame is only known once the window is shown.
    new FrameFitter(window, outer);
}

void SaveWindowPlacement(QWidget* window, bool centred)
{
    const QString section = window->objectName();
    int state = stateOf(window);
    // A minimised window is saved as normal, with its frame geometry, so the next run does not
    // start minimised.
    if (state == Minimised)
        state = Normal;
    SaveAppSetting(section, QStringLiteral("WindowState"), QString::number(state));
    // A maximised window writes only its state, so the size last saved in the normal state stays
    // stored for later restores.
    if (state > 0)
        return;
    const QRect frame = window->frameGeometry();
    SaveAppSetting(section, QStringLiteral("Width"), number(Twips::fromPixelsX(frame.width())));
    SaveAppSetting(section, QStringLiteral("Height"), number(Twips::fromPixelsY(frame.height())));
    if (!centred) {
        SaveAppSetting(section, QStringLiteral("Left"), number(Twips::fromPixelsX(frame.x())));
        SaveAppSetting(section, QStringLiteral("Top"), number(Twips::fromPixelsY(frame.y())));
    }
}

} // namespace quillby
