#pragma once

#include "session/CommandHost.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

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
        return answers.isEmpty() ? answerYes : answers.takeFirst();
    }
    void tell(const QString& text, const QString& caption, Icon icon) override
    {
        boxes.append({text, caption, icon, false, false, busy});
    }
    // Kept apart from the boxes; answered with Replace unless told otherwise.
    Replace askReplace(const QString& text, const QString& caption) override
    {
        replaceQuestions.append({text, caption, Icon::Exclamation, true, false, busy});
        return replaceAnswers.isEmpty() ? Replace::Replace : replaceAnswers.takeFirst();
    }
    // Kept apart from the boxes; answered with Cancel unless told otherwise.
    Vanished askVanished(const QString& text) override
    {
        vanishedQuestions.append(text);
        return vanishedAnswers.isEmpty() ? Vanished::Cancel : vanishedAnswers.takeFirst();
    }
    // Each chooser takes the next of savePaths; with none left it is cancelled.
    QString askSavePath(const QString& caption, const QString& folder) override
    {
        saveFolders.append(folder);
        static_cast<void>(caption);
        return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
    }
    void beep() override { ++beeps; }
    void setBusyPointer(bool on) override
    {
        busy = on;
        busyTurns += on ? 1 : 0;
    }

    // Why what was shown is not a confirmed question followed by a failure report: with the
    // caption, naming the file and the reason, without the words of success, the pointer
    // back to normal. Empty when it is.
    QString whyNotAFailureReport(const QString& caption, const QString& path, const QString& reason,
                                 const QString& successWords) const
    {
        if (boxes.size() != 2)
            return QStringLiteral("%1 boxes were shown, not a question and a report").arg(boxes.size());
        const Box& report = boxes[1];
        if (report.icon != Icon::Critical || report.caption != caption)
            return QStringLiteral("the report is not a failure with the caption \"%1\"").arg(caption);
        if (!report.text.contains(QDir::toNativeSeparators(path)) || !report.text.contains(reason, Qt::CaseInsensitive))
            return QStringLiteral("the report does not name %1 and \"%2\": %3").arg(path, reason, report.text);
        if (report.text.contains(successWords))
            return QStringLiteral("the report speaks of success: %1").arg(report.text);
        if (busy)
            return QStringLiteral("the pointer is still busy");
        return QString();
    }

    bool answerYes = true;
    QList<bool> answers; // answered in turn before answerYes
    QList<Box> boxes;
    QList<Box> replaceQuestions;
    QList<Replace> replaceAnswers;
    QStringList vanishedQuestions;
    QList<Vanished> vanishedAnswers;
    QStringList saveFolders;
    QStringList savePaths;
    int beeps = 0;
    bool busy = false;
    int busyTurns = 0;
};

} // namespace quillby::test
