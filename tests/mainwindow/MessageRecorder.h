#pragma once

#include "app/MessageBox.h"

#include <QList>

#include <functional>

namespace quillby::test {

// Answers every message box while it lives (with OK unless told otherwise), and keeps what
// was shown.
class MessageRecorder
{
public:
    MessageRecorder()
    {
        MessageBox::setAnswerer([this](const MessageBox::Message& message) {
            messages.append(message);
            return respond ? respond(message) : answer;
        });
    }
    ~MessageRecorder() { MessageBox::setAnswerer(nullptr); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QList<MessageBox::Message> messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    // When set, answers each message in place of `answer` (and may act meanwhile, as another
    // program would while a question is open).
    std::function<QMessageBox::StandardButton(const MessageBox::Message&)> respond;
};

} // namespace quillby::test
