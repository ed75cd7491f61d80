/*
 * Keeps a status-bar label showing the job's progress text. The constructor connects the progress
 * object, and the original-changes object when one is given, to refresh. refresh reads their
 * counts together with the stored count of keys not in the original and passes them to textFor. A
 * language change rebuilds the text, so its phrases follow the interface language.
 */
#include "mainwindow/ProgressPanel.h"

#include "localisation/CountedPhrase.h"
#include "review/JobProgress.h"
#include "review/OriginalChanges.h"

#include <QEvent>
#include <QLocale>

#include <cmath>

namespace quillby {

ProgressPanel::ProgressPanel(const JobProgress* progress, QWidget* parent, const OriginalChanges* changes)
    : QLabel(parent)
    , m_progress(progress)
    , m_changes(changes)
{
    setObjectName(QStringLiteral("StatusBarPanel2"));
    setTextFormat(Qt::PlainText);
    connect(progress, &JobProgress::changed, this, &ProgressPanel::refresh);
    if (changes)
        connect(changes, &OriginalChanges::changed, this, &ProgressPanel::refresh);
    refresh();
}

QString ProgressPanel::textFor(int done, int total, int marked, int toReview, int notInOriginal)
{
    // A total of zero or less gives an empty text, which also keeps the division below from
    // running on zero.
    if (total <= 0)
        return QString();
    // Cut, not rounded: 100% only when every key is done.
    const double percent = std::floor(1000.0 * done / total) / 10.0;
    // The default QLocale is the program's locale, so separators and the decimal mark follow it:
    // 1234 may show as "1,234".
    const QLocale locale;
    QString text = tr("%1 of %2 translated (%3%)", "ProgressText")
                       .arg(locale.toString(done), locale.toString(total), locale.toString(percent, 'f', 1));
    // Purge's report counts the same way and says so too.
    if (marked > 0)
        text = tr("%1, of which %2 identical on purpose", "ProgressMarked").arg(text, locale.toString(marked));
    if (toReview > 0)
        text += countedText("ProgressPanel", ", %Ln to review", "ProgressToReview", toReview);
    if (notInOriginal > 0)
        text += QStringLiteral("; ") +
                countedText(
                    "ProgressPanel",
                    "%Ln key not in the original: Purge removes it|%Ln keys not in the original: Purge removes them",
                    "ProgressNotInOriginal", notInOriginal);
    return text;
}

void ProgressPanel::setNotInOriginal(int keys)
{
    m_notInOriginal = keys;
    refresh();
}

void ProgressPanel::refresh()
{
    // The accessible name is set again on each refresh so that it also follows a language change.
    setAccessibleName(tr("Progress", "ProgressName"));
    setText(textFor(m_progress->done(), m_progress->total(), m_progress->marked(), m_changes ? m_changes->count() : 0,
                    m_notInOriginal));
}

void ProgressPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QLabel::changeEvent(event);
}

} // namespace quillby
