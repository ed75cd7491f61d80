/*
 * Wraps the application's style in a proxy whose standardIcon hands back an icon built on
 * DeferredIconEngine. The engine holds the base style, the icon's kind, a guarded widget pointer
 * and a copy of a plain option. It asks the base style for the real icon only when the icon is
 * first painted or measured, and keeps the result. install swaps the proxy in once, around a fresh
 * copy of the current style.
 */
#include "app/DeferredIconStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <optional>

namespace quillby {

namespace {

// Every query goes through icon(), so the base style is asked once per engine.
class DeferredIconEngine : public QIconEngine
{
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget)
        : m_style(style)
        , m_which(which)
        , m_widget(const_cast<QWidget*>(widget)) // only ever handed back as const
    {
        if (option) {
            m_option = *option;
            // The object may be gone by the time the icon is drawn.
            m_option->styleObject = nullptr;
        }
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("quillby-deferred-standard-icon"); }
    // The copy carries any icon already read, so a clone does not ask the style again.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& icon()
    {
        // Only the first call reaches the style; even a null icon is kept.
        if (!m_icon)
            m_icon = m_style->standardIcon(m_which, m_option ? &*m_option : nullptr, m_widget.data());
        return *m_icon;
    }

    // Not owned; the style must outlive every icon made from it.
    const QStyle* m_style;
    QStyle::StandardPixmap m_which;
    QPointer<QWidget> m_widget;
    std::optional<QStyleOption> m_option;
    std::optional<QIcon> m_icon;
};

} // namespace

DeferredIconStyle::DeferredIconStyle(QStyle* base)
    : QProxyStyle(base)
{}

void DeferredIconStyle::install()
{
    // A second call finds the proxy already installed and does nothing.
    if (dynamic_cast<const DeferredIconStyle*>(QApplication::style()))
        return;
    // create returns null for a name it does not know, and the style is then left as it is.
    if (QStyle* copy = QStyleFactory::create(QApplication::style()->name()))
        QApplication::setStyle(new DeferredIconStyle(copy));
}

QIcon DeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                      const QWidget* widget) const
{
    // A plain option is kept as a copy; one of a derived kind would lose its own part, so the
    // icon that depends on it is read at once.
    if (option && option->type != QStyleOption::SO_Default)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // baseStyle, so the wrapped style draws the icon and the proxy is not asked again.
    return QIcon(new DeferredIconEngine(baseStyle(), standardIcon, option, widget));
}

} // namespace quillby
