#pragma once

#include <QObject>

class QLabel;

namespace quillby {

class Grid;
class JobSession;
class SpellingTools;

// Keeps the line under the translation box on the current row's findings (RowFindings): a
// failed write, the checks' warnings and the spelling, in words, as the row is reached, as it
// is written and as the dictionary changes. Its accessible description carries the same text,
// so that a screen reader hears it.
class FindingsLine : public QObject
{
    Q_OBJECT

public:
    FindingsLine(QLabel* line, Grid* grid, JobSession& session, SpellingTools& spelling, QObject* parent);

    void refresh();

private:
    QLabel* m_line; // not owned
    Grid* m_grid;   // not owned
    JobSession& m_session;
    SpellingTools& m_spelling;
};

} // namespace quillby
