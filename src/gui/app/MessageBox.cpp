#include "app/MessageBox.h"

namespace quillby {

namespace {
MessageBox::Answerer& answerer()
{
    static MessageBox::Answerer instance;
    return instance;
}
} // namespace

QMessageBox::StandardButton MessageBox::show(QWidget* parent, const QString& text, const QString& caption,
                                             QMessageBox::StandardButtons buttons, QMessageBox::Icon icon,
                                             QMessageBox::StandardButton defaultButton)
{
    const Message message{text, caption.isEmpty() ? applicationTitle() : caption, buttons, icon, defaultButton};
    if (answerer())
        return answerer()(message);
    QMessageBox box(message.icon, message.caption, message.text, message.buttons, parent);
    if (message.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(message.defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBox::setAnswerer(Answerer value)
{
    answerer() = std::move(value);
}

} // namespace quillby
