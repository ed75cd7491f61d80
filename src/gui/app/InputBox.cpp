#include "app/InputBox.h"

#include <QInputDialog>

namespace quillby {

namespace {
InputBox::Answerer& answerer()
{
    static InputBox::Answerer instance;
    return instance;
}
} // namespace

QString InputBox::show(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText)
{
    if (answerer())
        return answerer()({prompt, title, defaultText}).value_or(QString());
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}

void InputBox::setAnswerer(Answerer value)
{
    answerer() = std::move(value);
}

} // namespace quillby
