#pragma once

#include <QString>

namespace quillby {

// What a batch command needs of the window it runs in, and nothing more: a question, a
// message, a beep and the busy pointer. The window gives one; tests give a recording one.
class CommandHost
{
public:
    enum class Icon
    {
        Information,
        Question,
        Exclamation,
        Critical
    };

    virtual ~CommandHost() = default;

    // A modal question with the buttons Yes and No; true when the answer is Yes.
    virtual bool ask(const QString& text, const QString& caption, Icon icon, bool yesIsDefault) = 0;
    // A modal message with an OK button. An empty caption gives the application's title.
    virtual void tell(const QString& text, const QString& caption, Icon icon) = 0;
    virtual void beep() = 0;
    virtual void setBusyPointer(bool busy) = 0;
};

} // namespace quillby
