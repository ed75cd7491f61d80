#pragma once

#include <QObject>
#include <QString>

namespace quillby {

class Grid;
class JobSession;
class RowEditing;

// Find First and Find Next: the grid moves to the next row whose Original or Translation
// holds the search text, read from the job store. The text and the row to go on from
// outlive every reload of the job; neither is saved.
class FindCommand : public QObject
{
    Q_OBJECT

public:
    // The session's FindInTranslation option says which column is searched.
    FindCommand(JobSession& session, Grid* grid, RowEditing* editing, QWidget* window);

    // 0 is Find First, which asks for the text; 1 is Find Next, which asks only when there
    // is no text yet.
    void menFind(int index);
    // Chooses the column (0 Original, 1 Translation), then runs Find First.
    void menWhere(int index);

    const QString& FindText() const { return m_findText; }
    int FindStartRow() const { return m_findStartRow; }

private:
    JobSession& m_session;
    Grid* m_grid;          // not owned
    RowEditing* m_editing; // not owned
    QWidget* m_window;     // not owned; parent of the input box

    QString m_findText;
    int m_findStartRow = 0;
};

} // namespace quillby
