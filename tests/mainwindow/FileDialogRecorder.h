#pragma once

#include "job/OpenFileDialog.h"

#include <QList>
#include <QStringList>

namespace quillby::test {

// Answers every file chooser while it lives with the next of answers ("" or none left is a
// cancel), and keeps what was asked.
class FileDialogRecorder
{
public:
    FileDialogRecorder()
    {
        OpenFileDialog::setAnswerer([this](const OpenFileDialog::Request& request) {
            requests.append(request);
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    ~FileDialogRecorder() { OpenFileDialog::setAnswerer(nullptr); }
    FileDialogRecorder(const FileDialogRecorder&) = delete;
    FileDialogRecorder& operator=(const FileDialogRecorder&) = delete;

    QList<OpenFileDialog::Request> requests;
    QStringList answers;
};

} // namespace quillby::test
