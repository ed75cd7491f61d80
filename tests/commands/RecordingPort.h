#pragma once

#include "RecordingHost.h"

#include "commands/CommandPort.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace quillby::test {

// A window for commands that answers input boxes from a script, moves its current row when
// asked, and keeps a log of what a command did in which order.
class RecordingPort : public CommandPort
{
public:
    struct TextRequest
    {
        QString prompt;
        QString caption;
        QString initial;
    };

    bool ask(const QString& text, const QString& caption, Icon icon, bool yesIsDefault) override
    {
        events << QStringLiteral("ask");
        return host.ask(text, caption, icon, yesIsDefault);
    }
    void tell(const QString& text, const QString& caption, Icon icon) override
    {
        events << QStringLiteral("tell");
        host.tell(text, caption, icon);
    }
    Vanished askVanished(const QString& text) override
    {
        events << QStringLiteral("askVanished");
        return host.askVanished(text);
    }
    Replace askReplace(const QString& text, const QString& caption) override
    {
        events << QStringLiteral("askReplace");
        return host.askReplace(text, caption);
    }
    QString askSavePath(const QString& caption, const QString& folder) override
    {
        events << QStringLiteral("askSavePath");
        return host.askSavePath(caption, folder);
    }
    void beep() override
    {
        events << QStringLiteral("beep");
        host.beep();
    }
    void setBusyPointer(bool on) override { host.setBusyPointer(on); }

    int currentRow() const override { return current; }
    void goToRow(int row) override
    {
        events << QStringLiteral("goTo %1").arg(row);
        rowsGone.append(row);
        current = row;
    }
    // Each box takes the next scripted answer; with none left it is cancelled.
    std::optional<QString> askText(const QString& prompt, const QString& caption, const QString& initial) override
    {
        events << QStringLiteral("askText");
        textRequests.append({prompt, caption, initial});
        return textAnswers.isEmpty() ? std::nullopt : textAnswers.takeFirst();
    }
    void reloadJob() override { events << QStringLiteral("reload"); }
    void commitPending() override { events << QStringLiteral("commit"); }

    RecordingHost host; // boxes, beeps and the busy pointer
    int current = 0;
    QList<std::optional<QString>> textAnswers;
    QList<TextRequest> textRequests;
    QList<int> rowsGone;
    QStringList events;
};

} // namespace quillby::test
