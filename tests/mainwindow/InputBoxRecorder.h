#pragma once

#include "app/InputBox.h"

#include <QList>

#include <optional>

namespace quillby::test {

// Answers every input box while it lives with the next of answers (nullopt, or none left,
// is Cancel), and keeps what was asked.
class InputBoxRecorder
{
public:
    InputBoxRecorder()
    {
        InputBox::setAnswerer([this](const InputBox::Request& request) {
            requests.append(request);
            return answers.isEmpty() ? std::nullopt : answers.takeFirst();
        });
    }
    ~InputBoxRecorder() { InputBox::setAnswerer(nullptr); }
    InputBoxRecorder(const InputBoxRecorder&) = delete;
    InputBoxRecorder& operator=(const InputBoxRecorder&) = delete;

    QList<InputBox::Request> requests;
    QList<std::optional<QString>> answers;
};

} // namespace quillby::test
