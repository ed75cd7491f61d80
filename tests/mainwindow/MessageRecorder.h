#pragma once

#include "app/MessageBox.h"

#include <QList>

namespace quillby::test {

// Answers every message box with OK while it lives, and keeps what was shown.
class MessageRecorder
{
public:
    MessageRecorder()
    {
        MessageBox::setAnswerer([this](const MessageBox::Message& message) {
            messages.append(message);
            return QMessageBox::Ok;
        });
    }
    ~MessageRecorder() { MessageBox::setAnswerer(nullptr); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QList<MessageBox::Message> messages;
};

} // namespace quillby::test
