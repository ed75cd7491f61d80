#include "app/ProgramIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

namespace quillby::ProgramIcon {

namespace {

const QString Source = QStringLiteral(":/quillby/quillby.svg");

// Draws each size only when it is first asked for, not all eight of them before the
// window can first paint.
class SvgIconEngine : public QIconEngine
{
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        QSvgRenderer renderer(Source);
        if (renderer.isValid())
            renderer.render(painter, rect);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMax(1, qMin(size.width(), size.height()));
        for (const QPixmap& drawn : std::as_const(m_drawn)) {
            if (drawn.width() == side)
                return drawn;
        }
        m_drawn.append(ProgramIcon::pixmap(side));
        return m_drawn.last();
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
            sizes.append(QSize(side, side));
        return sizes;
    }

    QIconEngine* clone() const override { return new SvgIconEngine(*this); }
    QString key() const override { return QStringLiteral("quillby-svg"); }

private:
    QList<QPixmap> m_drawn;
};

} // namespace

QPixmap pixmap(int size, qreal devicePixelRatio)
{
    // Rendered here rather than by an image plugin, which a machine may lack.
    QSvgRenderer renderer(Source);
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap result(pixels, pixels);
    result.fill(Qt::transparent);
    if (renderer.isValid()) {
        QPainter painter(&result);
        renderer.render(&painter);
    }
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

QIcon icon()
{
    return QIcon(new SvgIconEngine);
}

} // namespace quillby::ProgramIcon
