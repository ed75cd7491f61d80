/*
 * Sets up and tears down each window test: init() gives every test function a fresh
 * MessageRecorder and JobFixture, and cleanup() undoes them in reverse order.
 */
#include "WindowTest.h"

#include "job/JobStore.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTreeView>

namespace quillby::test {

bool WindowTest::startWindow()
{
    m_window = m_job->start();
    return m_window != nullptr;
}

void WindowTest::closeWindow()
{
    if (m_window)
        m_window->close();
    // With m_window null afterwards, a second call does nothing.
    m_window.reset();
}

void WindowTest::settleWrites() const
{
    if (m_window)
        m_window->jobStore()->finishWrites();
}

QPlainTextEdit* WindowTest::box() const
{
    return m_window->findChild<QPlainTextEdit*>(QStringLiteral("txtTrans"));
}

QTreeView* WindowTest::tree() const
{
    return m_window->findChild<QTreeView*>(QStringLiteral("TV"));
}

void WindowTest::init()
{
    m_recorder = std::make_unique<MessageRecorder>();
    m_job = std::make_unique<JobFixture>();
}

void WindowTest::cleanup()
{
    closeWindow();
    // A file only: a test may have put a folder in its place.
    if (m_job && QFileInfo(m_job->translation()).isFile())
        QFile::setPermissions(m_job->translation(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_job.reset();
    // The recorder goes last, so any message box the closing window shows is still answered rather
    // than left waiting.
    m_recorder.reset();
}

} // namespace quillby::test
