#pragma once

#include "JobFixture.h"
#include "MessageRecorder.h"

#include <QObject>

#include <memory>

class QPlainTextEdit;
class QTreeView;

namespace quillby::test {

// What every main-window test class needs: a fresh job and a message recorder for each test
// function, the window started on that job, and the window's parts the tests reach for.
// QtTest finds the protected init() and cleanup() through the meta-object; a test class that
// needs more declares its own and calls these first.
class WindowTest : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<JobFixture> m_job;
    std::unique_ptr<MessageRecorder> m_recorder;
    std::unique_ptr<frmTranslator> m_window;

    // Starts, shows and waits for a window on the job's files and settings as they are on disk.
    [[nodiscard]] bool startWindow();
    // Closes the window as a user would, so that it saves its settings, and destroys it.
    void closeWindow();

    Grid* grid() const { return m_window->grid(); }
    QPlainTextEdit* box() const;
    QTreeView* tree() const;
    // Commits are written on a thread of their own: what the file holds once they have landed.
    QByteArray translationBytes() const
    {
        settleWrites();
        return readBytes(m_job->translation());
    }
    // Waits for the commits' writes and lets their outcome reach the window.
    void settleWrites() const;

protected slots:
    void init();
    // Also makes the translated file writable again, so that a test that took the right away
    // cannot trouble the removal of the job's folder.
    void cleanup();
};

} // namespace quillby::test
