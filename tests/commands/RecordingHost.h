#pragma once

#include "commands/CommandHost.h"

#include <QList>
#include <QString>

namespace quillby::test {

// A window for commands that answers every question as told and keeps what it was asked.
class RecordingHost : public CommandHost
{
public:
    struct Box
    {
        QString text;
        QString caption;
        Icon icon;
        bool question;
        bool yesIsDefault;
        bool busy; // the busy pointer was showing
    };

    bool ask(const QString& text, const QString& caption, Icon icon, bool yesIsDefault) override
    {
        boxes.append({text, caption, icon, true, yesIsDefault, busy});
        return answerYes;
    }
    void tell(const QString& text, const QString& caption, Icon icon) override
    {
        boxes.append({text, caption, icon, false, false, busy});
    }
    void beep() override { ++beeps; }
    void setBusyPointer(bool on) override
    {
        busy = on;
        busyTurns += on ? 1 : 0;
    }

    bool answerYes = true;
    QList<Box> boxes;
    int beeps = 0;
    bool busy = false;
    int busyTurns = 0;
};

} // namespace quillby::test
