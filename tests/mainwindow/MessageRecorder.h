#pragma once

#include "app/MessageBox.h"

#include <QList>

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
            return answer;
        });
    }
    ~MessageRecorder() { MessageBox::setAnswerer(nullptr); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QList<MessageBox::Message> messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

} // namespace quillby::test
