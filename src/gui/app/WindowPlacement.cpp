#include "app/WindowPlacement.h"

#include "app/ErrorPolicy.h"
#include "app/Twips.h"
#include "ini/ProfileAccess.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quillby {

namespace WindowPlacement {

double leadingNumber(const QString& text)
{
    // Read by hand: a regular expression costs more to build than a start can spare.
    const qsizetype size = text.size();
    const auto isDigit = [&](qsizetype at) { return at < size && text[at] >= u'0' && text[at] <= u'9'; };
    const auto isSign = [&](qsizetype at) { return at < size && (text[at] == u'+' || text[at] == u'-'); };
    qsizetype at = 0;
    while (at < size && (text[at] == u' ' || (text[at] >= u'\t' && text[at] <= u'\r')))
        ++at;
    const qsizetype start = at;
    if (isSign(at))
        ++at;
    const qsizetype integer = at;
    while (isDigit(at))
        ++at;
    const bool whole = at > integer;
    bool fraction = false;
    if (at < size && text[at] == u'.') {
        qsizetype end = at + 1;
        while (isDigit(end))
            ++end;
        fraction = end > at + 1;
        if (whole || fraction)
            at = end;
    }
    if (!whole && !fraction)
        return 0;
    if (at < size && (text[at] == u'e' || text[at] == u'E')) {
        qsizetype end = at + 1;
        if (isSign(end))
            ++end;
        if (isDigit(end)) {
            while (isDigit(end))
                ++end;
            at = end;
        }
    }
    bool ok = false;
    const double value = QStringView(text).mid(start, at - start).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

long long roundHalfEven(double value)
{
    // Beyond the range of the result the conversion would be undefined.
    constexpr double limit = 9.0e18;
    if (!(value > -limit)) // NaN too
        return value > 0 ? static_cast<long long>(limit) : -static_cast<long long>(limit);
    if (value > limit)
        return static_cast<long long>(limit);
    return static_cast<long long>(std::nearbyint(value)); // the default rounding mode is to nearest, ties to even
}

double boundedLength(double stored, double minimum, double available)
{
    return std::max(std::min(stored, available), std::min(minimum, available));
}

Geometry placedGeometry(double width, double height, bool centred, double storedLeft, double storedTop,
                        double screenWidth, double screenHeight)
{
    Geometry g{storedLeft, storedTop, width, height};
    if (centred) {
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
    const QSize pixels = screen ? screen->geometry().size() : QSize(1024, 768);
    return {Twips::fromPixelsX(pixels.width()), Twips::fromPixelsY(pixels.height())};
}

// The part of the screen that windows may take (without the task bar and panels), in pixels.
QRect availablePixels()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// A window smaller than this shows nothing useful, in twips.
constexpr double MinimumWidth = 4800;
constexpr double MinimumHeight = 3600;

// Takes the frame off a restored window's size as soon as the system has framed it, so that
// the window keeps its outer size from run to run instead of growing by the frame each time.
class FrameFitter : public QObject
{
public:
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
            if (!frame.isEmpty() || event->type() == QEvent::Paint) {
                if (!(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
                    m_window->resize((m_outer - frame).expandedTo(QSize(1, 1)));
                m_window->removeEventFilter(this);
                deleteLater();
            }
        }
        return false;
    }

private:
    QWidget* m_window; // not owned; our parent
    QSize m_outer;
};

// The placement is saved at exit, where a failed write passes unnoticed: it is no part of
// the user's work.
void save(const QString& section, const QString& key, const QString& value)
{
    if (!SaveAppSetting(section, key, value))
        ErrorPolicy::stepFailed("saving the window placement");
}

QString number(double twips)
{
    return QString::number(WindowPlacement::roundHalfEven(twips));
}

} // namespace

void RestoreWindowPlacement(QWidget* window, bool centred)
{
    const QString section = window->objectName();
    const long long state = WindowPlacement::roundHalfEven(
        leadingNumber(GetAppSetting(section, QStringLiteral("WindowState"), QString::number(stateOf(window)))));
    if (state == Maximised)
        window->setWindowState(Qt::WindowMaximized);
    else if (state == Minimised)
        window->setWindowState(Qt::WindowMinimized);
    else if (state == Normal)
        window->setWindowState(Qt::WindowNoState);
    if (state > 0)
        return;

    const QRect frame = window->frameGeometry();
    const double width =
        leadingNumber(GetAppSetting(section, QStringLiteral("Width"), number(Twips::fromPixelsX(frame.width()))));
    const double height =
        leadingNumber(GetAppSetting(section, QStringLiteral("Height"), number(Twips::fromPixelsY(frame.height()))));
    double left = 0;
    double top = 0;
    if (!centred) {
        left = leadingNumber(GetAppSetting(section, QStringLiteral("Left"), QStringLiteral("0")));
        top = leadingNumber(GetAppSetting(section, QStringLiteral("Top"), QStringLiteral("0")));
    }
    // A stored size beyond the screen would put the title bar out of reach; one below a
    // sane minimum would hide the window.
    const QRect available = availablePixels();
    const double fittedWidth =
        WindowPlacement::boundedLength(width, MinimumWidth, Twips::fromPixelsX(available.width()));
    const double fittedHeight =
        WindowPlacement::boundedLength(height, MinimumHeight, Twips::fromPixelsY(available.height()));
    const QSizeF screen = screenTwips();
    const WindowPlacement::Geometry g =
        WindowPlacement::placedGeometry(fittedWidth, fittedHeight, centred, left, top, screen.width(), screen.height());

    const QSize outer(Twips::toPixelsX(g.width), Twips::toPixelsY(g.height));
    window->resize(outer.expandedTo(QSize(1, 1)));
    // The title bar stays below and right of the panels' edge, where it can be grabbed.
    window->move(std::max(Twips::toPixelsX(g.left), available.left()),
                 std::max(Twips::toPixelsY(g.top), available.top()));
    // The stored size is the outer one, but the frame is only known once the window is shown.
    new FrameFitter(window, outer);
}

void SaveWindowPlacement(QWidget* window, bool centred)
{
    const QString section = window->objectName();
    int state = stateOf(window);
    if (state == Minimised)
        state = Normal;
    save(section, QStringLiteral("WindowState"), QString::number(state));
    if (state > 0)
        return;
    const QRect frame = window->frameGeometry();
    save(section, QStringLiteral("Width"), number(Twips::fromPixelsX(frame.width())));
    save(section, QStringLiteral("Height"), number(Twips::fromPixelsY(frame.height())));
    if (!centred) {
        save(section, QStringLiteral("Left"), number(Twips::fromPixelsX(frame.x())));
        save(section, QStringLiteral("Top"), number(Twips::fromPixelsY(frame.y())));
    }
}

} // namespace quillby
