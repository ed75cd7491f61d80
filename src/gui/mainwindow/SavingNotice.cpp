/*
 * Shows the saving message only when a write lasts longer than the delay. The store's
 * savingChanged(true) starts a single-shot timer whose timeout shows the message and sets m_shown.
 * savingChanged(false) stops the timer, so a write that ends within 300 ms shows nothing. It then
 * clears the bar only if this object put the message up and that message is still the bar's
 * current one.
 */
#include "mainwindow/SavingNotice.h"

#include "job/JobStore.h"

#include <QStatusBar>

namespace quillby {

namespace {

constexpr int NoticeAfterMilliseconds = 300;

} // namespace

SavingNotice::SavingNotice(JobStore& store, QStatusBar* bar, QObject* parent)
    : QObject(parent)
    , m_bar(bar)
{
    setObjectName(QStringLiteral("savingNotice"));
    m_delay.setSingleShot(true);
    m_delay.setInterval(NoticeAfterMilliseconds);
    connect(&m_delay, &QTimer::timeout, this, [this] {
        m_shown = true;
        m_bar->showMessage(tr("Saving\u2026", "Saving"));
    });
    connect(&store, &JobStore::savingChanged, this, &SavingNotice::savingChanged);
}

void SavingNotice::savingChanged(bool saving)
{
    if (saving) {
        m_delay.start();
        return;
    }
    m_delay.stop();
    // std::exchange resets m_shown whether or not the bar is cleared, and the text comparison
    // leaves alone any other message shown meanwhile.
    if (std::exchange(m_shown, false) && m_bar->currentMessage() == tr("Saving\u2026", "Saving"))
        m_bar->clearMessage();
}

} // namespace quillby
