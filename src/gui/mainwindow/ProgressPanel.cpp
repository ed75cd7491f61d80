#include "mainwindow/ProgressPanel.h"

#include "review/JobProgress.h"

#include <QEvent>
#include <QLocale>

#include <cmath>

namespace quillby {

ProgressPanel::ProgressPanel(const JobProgress* progress, QWidget* parent)
    : QLabel(parent)
    , m_progress(progress)
{
    setObjectName(QStringLiteral("StatusBarPanel2"));
    setTextFormat(Qt::PlainText);
    connect(progress, &JobProgress::changed, this, &ProgressPanel::refresh);
    refresh();
}

QString ProgressPanel::textFor(int done, int total)
{
    if (total <= 0)
        return QString();
    // Cut, not rounded: 100% only when every key is done.
    const double percent = std::floor(1000.0 * done / total) / 10.0;
    const QLocale locale;
    return tr("%1 of %2 translated (%3%)", "ProgressText")
        .arg(locale.toString(done), locale.toString(total), locale.toString(percent, 'f', 1));
}

void ProgressPanel::refresh()
{
    setAccessibleName(tr("Progress", "ProgressName"));
    setText(textFor(m_progress->done(), m_progress->total()));
}

void ProgressPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QLabel::changeEvent(event);
}

} // namespace quillby
