/*
 * Sends each request to the answerer when one is set, otherwise to QInputDialog, and reports
 * Cancel as nullopt.
 */
#include "app/InputBox.h"

#include <QInputDialog>

namespace quillby {

namespace {
// A function-local static, made on first use and shared by every call.
InputBox::Answerer& answerer()
{
    static InputBox::Answerer instance;
    return instance;
}
} // namespace

QString InputBox::show(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText)
{
    // Cancel and an empty OK both come back as an empty string here.
    return ask(parent, prompt, title, defaultText).value_or(QString());
}

std::optional<QString> InputBox::ask(QWidget* parent, const QString& prompt, const QString& title,
                                     const QString& defaultText)
{
    // An empty std::function tests false, which is what passing nullptr to setAnswerer leaves.
    if (answerer())
        return answerer()({prompt, title, defaultText});
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void InputBox::setAnswerer(Answerer value)
{
    answerer() = std::move(value);
}

} // namespace quillby
