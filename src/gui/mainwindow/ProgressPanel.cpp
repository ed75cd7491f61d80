#include "mainwindow/ProgressPanel.h"

#include "review/JobProgress.h"
#include "review/OriginalChanges.h"

#include <QLocale>

#include <cmath>

namespace quillby {

ProgressPanel::ProgressPanel(const JobProgress* progress, QWidget* parent, const OriginalChanges* changes)
    : QLabel(parent)
    , m_progress(progress)
    , m_changes(changes)
{
    setObjectName(QStringLiteral("StatusBarPanel2"));
    setAccessibleName(tr("Progress"));
    setTextFormat(Qt::PlainText);
    connect(progress, &JobProgress::changed, this, &ProgressPanel::refresh);
    if (changes)
        connect(changes, &OriginalChanges::changed, this, &ProgressPanel::refresh);
    refresh();
}

QString ProgressPanel::textFor(int done, int total, int toReview, int notInOriginal)
{
    if (total <= 0)
        return QString();
    // Cut, not rounded: 100% only when every key is done.
    const double percent = std::floor(1000.0 * done / total) / 10.0;
    const QLocale locale;
    QString text = tr("%1 of %2 translated (%3%)")
                       .arg(locale.toString(done), locale.toString(total), locale.toString(percent, 'f', 1));
    if (toReview > 0)
        text += tr(", %1 to review").arg(locale.toString(toReview));
    if (notInOriginal > 0)
        text += QStringLiteral("; ") +
                tr("%1 keys not in the original: Purge removes them").arg(locale.toString(notInOriginal));
    return text;
}

void ProgressPanel::setNotInOriginal(int keys)
{
    m_notInOriginal = keys;
    refresh();
}

void ProgressPanel::refresh()
{
    setText(textFor(m_progress->done(), m_progress->total(), m_changes ? m_changes->count() : 0, m_notInOriginal));
}

} // namespace quillby
