/*
 * Rebuilds the label's text, tooltip and accessible description from RowFindings for the grid's
 * current row. It repeats that rebuild whenever the row moves, a job loads, the current row is
 * written, warnings change or the spelling check changes.
 */
#include "mainwindow/FindingsLine.h"

#include "grid/Grid.h"
#include "job/ShownText.h"
#include "mainwindow/SpellingTools.h"
#include "review/RowWarnings.h"
#include "session/JobSession.h"
#include "session/RowFindings.h"

#include <QLabel>

namespace quillby {

FindingsLine::FindingsLine(QLabel* line, Grid* grid, JobSession& session, SpellingTools& spelling, QObject* parent)
    : QObject(parent)
    , m_line(line)
    , m_grid(grid)
    , m_session(session)
    , m_spelling(spelling)
{
    connect(grid, &Grid::RowColChange, this, &FindingsLine::refresh);
    connect(&session, &JobSession::loaded, this, &FindingsLine::refresh);
    connect(&session, &JobSession::rowChanged, this, [this](int row) {
        if (row == m_grid->Row())
            refresh();
    });
    // A change reported for row 0 refreshes too, whatever the current row is.
    connect(&session.warnings(), &RowWarnings::changed, this, [this](int row) {
        if (row == 0 || row == m_grid->Row())
            refresh();
    });
    connect(&spelling, &SpellingTools::checkChanged, this, &FindingsLine::refresh);
    // Set before the first refresh: if the findings' text equals the label's present text, refresh
    // returns early and this description stays.
    m_line->setAccessibleDescription(tr("Nothing found in this key", "FindingsNone"));
    refresh();
}

void FindingsLine::refresh()
{
    const QStringList lines = RowFindings::lines(RowFindings::of(m_session, m_grid->Row(), m_spelling.checker()));
    // One line on the window, each finding a sentence; the tooltip and a screen reader have
    // them one a line.
    const QString text = lines.join(QLatin1Char(' '));
    // Unchanged text leaves the tooltip and the description untouched.
    if (text == m_line->text())
        return;
    m_line->setText(text);
    m_line->setToolTip(ShownText::forToolTip(lines.join(QLatin1Char('\n'))));
    m_line->setAccessibleDescription(text.isEmpty() ? tr("Nothing found in this key", "FindingsNone")
                                                    : lines.join(QLatin1Char('\n')));
}

} // namespace quillby
