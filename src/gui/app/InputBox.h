#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quillby {

// Every input box the program shows goes through here, so that a test can answer it in
// advance instead of a modal box waiting for the keyboard.
class InputBox
{
public:
    struct Request
    {
        QString prompt;
        QString title;
        QString defaultText;
    };
    // The text of OK, or nullopt for Cancel.
    using Answerer = std::function<std::optional<QString>(const Request&)>;

    // Shows a modal box; returns the text typed, or "" when the box was cancelled.
    static QString show(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText);
    // The same box, for callers that must tell Cancel from an empty OK: nullopt for Cancel.
    static std::optional<QString> ask(QWidget* parent, const QString& prompt, const QString& title,
                                      const QString& defaultText);

    // While set, requests go to the answerer instead of the screen. Pass nullptr to restore.
    static void setAnswerer(Answerer answerer);
};

} // namespace quillby
