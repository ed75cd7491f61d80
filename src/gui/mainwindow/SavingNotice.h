#pragma once

#include <QObject>
#include <QTimer>

class QStatusBar;

namespace quillby {

class JobStore;

// Says "Saving…" in the status bar while commits wait for a write that takes long enough to
// notice; fast writes show nothing, so nothing flickers at every Enter.
class SavingNotice : public QObject
{
    Q_OBJECT

public:
    SavingNotice(JobStore& store, QStatusBar* bar, QObject* parent = nullptr);

private:
    void savingChanged(bool saving);

    QStatusBar* m_bar;
    QTimer m_delay;
    bool m_shown = false;
};

} // namespace quillby
