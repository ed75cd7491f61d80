#pragma once

#include <QProxyStyle>

namespace quillby {

// The application's style, with its standard icons read only when first drawn. Qt's own are image files, and the first
// one read loads every image plugin on the machine; the menu bar asks for one as it is built, long before anything
// shows it.
class DeferredIconStyle : public QProxyStyle
{
public:
    // Takes the style it wraps.
    explicit DeferredIconStyle(QStyle* base);

    // Makes the application's style one of these, around a new instance of the style it uses
    // now; leaves it alone when that style cannot be made again by name.
    static void install();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace quillby
