#include "app/MessageBox.h"

#include "job/ShownText.h"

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
    // What is answered is what is shown: quoted texts cut to what a box can lay out.
    const Message message{ShownText::forMessage(text), caption.isEmpty() ? applicationTitle() : caption, buttons, icon,
                          defaultButton};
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
