#include "app/ProgramIcon.h"

#include <QPainter>
#include <QSvgRenderer>

namespace quillby::ProgramIcon {

namespace {
const QString Source = QStringLiteral(":/quillby/quillby.svg");
}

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
    QIcon result;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        result.addPixmap(pixmap(size));
    return result;
}

} // namespace quillby::ProgramIcon
