#include "mainwindow/ProgressPanel.h"

#include "review/JobProgress.h"

#include <QLocale>

#include <cmath>

namespace quillby {

ProgressPanel::ProgressPanel(const JobProgress* progress, QWidget* parent)
    : QLabel(parent)
    , m_progress(progress)
{
    setObjectName(QStringLiteral("StatusBarPanel2"));
    setAccessibleName(tr("Progress"));
    setTextFormat(Qt::PlainText);
    connect(progress, &JobProgress::changed, this, &ProgressPanel::refresh);
    refresh();
}

QString ProgressPanel::textFor(int done, int total, int marked)
{
    if (total <= 0)
        return QString();
    // Cut, not rounded: 100% only when every key is done.
    const double percent = std::floor(1000.0 * done / total) / 10.0;
    const QLocale locale;
    const QString text = tr("%1 of %2 translated (%3%)")
                             .arg(locale.toString(done), locale.toString(total), locale.toString(percent, 'f', 1));
    // Purge's report counts the same way and says so too.
    if (marked <= 0)
        return text;
    return tr("%1, of which %2 identical on purpose").arg(text, locale.toString(marked));
}

void ProgressPanel::refresh()
{
    setText(textFor(m_progress->done(), m_progress->total(), m_progress->marked()));
}

} // namespace quillby
