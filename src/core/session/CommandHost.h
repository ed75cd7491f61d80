#pragma once

#include <QString>

namespace quillby {

// What a batch command needs of the window it runs in, and nothing more: a question, a
// message, the chooser of a file to save, a beep and the busy pointer. The window gives one;
// tests give a recording one.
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

    // The answers to the question before a file the program did not write is replaced.
    enum class Replace
    {
        Replace,
        SaveElsewhere,
        Cancel
    };

    // The answers to the question before a write into a translated file that has gone.
    enum class Vanished
    {
        WriteTable,
        Reload,
        Cancel
    };

    virtual ~CommandHost() = default;

    // A modal question with the buttons Yes and No; true when the answer is Yes.
    virtual bool ask(const QString& text, const QString& caption, Icon icon, bool yesIsDefault) = 0;
    // A modal message with an OK button. An empty caption gives the application's title.
    virtual void tell(const QString& text, const QString& caption, Icon icon) = 0;
    // A modal question whether to replace a file, save elsewhere, or do neither.
    virtual Replace askReplace(const QString& text, const QString& caption) = 0;
    // A modal question whether to write the whole table as a new translated file, load the
    // job again, or write nothing.
    virtual Vanished askVanished(const QString& text) = 0;
    // The chooser of a file to save, opening in folder; "" when it was cancelled.
    virtual QString askSavePath(const QString& caption, const QString& folder) = 0;
    virtual void beep() = 0;
    virtual void setBusyPointer(bool busy) = 0;
};

} // namespace quillby
