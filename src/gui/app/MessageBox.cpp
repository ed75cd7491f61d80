/*
 * Routes every message through ask(), which passes the filled Message to an installed answerer
 * when one is set and otherwise builds and runs a modal QMessageBox. show() and choose() only fill
 * in the Message, from the quoted text cut down by ShownText and from a caption or the application
 * title.
 */
#include "app/MessageBox.h"

#include "job/ShownText.h"

#include <QAbstractButton>

namespace quillby {

namespace {
// A function-local static, so the answerer exists on first use whatever order static objects start
// in.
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
    return ask({ShownText::forMessage(text),
                caption.isEmpty() ? applicationTitle() : caption,
                buttons,
                icon,
                defaultButton,
                {}},
               parent);
}

QMessageBox::StandardButton MessageBox::choose(QWidget* parent, const QString& text,
                                               const QList<std::pair<QMessageBox::StandardButton, QString>>& choices)
{
    // Cancel is always among the buttons, so even an empty choice list gives a box that can be
    // answered. For example, choices {Yes, "Keep"} give Yes|Cancel with Yes as the default.
    QMessageBox::StandardButtons buttons = QMessageBox::Cancel;
    for (const auto& choice : choices)
        buttons |= choice.first;
    return ask({ShownText::forMessage(text), applicationTitle(), buttons, QMessageBox::Question,
                choices.isEmpty() ? QMessageBox::Cancel : choices.first().first, choices},
               parent);
}

QMessageBox::StandardButton MessageBox::ask(const Message& message, QWidget* parent)
{
    // An empty std::function tests false, so after setAnswerer(nullptr) the real box shows again.
    if (answerer())
        return answerer()(message);
    QMessageBox box(message.icon, message.caption, message.text, message.buttons, parent);
    if (message.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(message.defaultButton);
    // A caption for a button the box lacks is skipped, because button() returns null for it.
    for (const auto& [button, text] : message.captions) {
        if (QAbstractButton* shown = box.button(button))
            shown->setText(text);
    }
    // Only boxes from choose() carry captions; show() leaves the escape button to QMessageBox's
    // own choice.
    if (!message.captions.isEmpty())
        box.setEscapeButton(QMessageBox::Cancel);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBox::setAnswerer(Answerer value)
{
    answerer() = std::move(value);
}

} // namespace quillby
