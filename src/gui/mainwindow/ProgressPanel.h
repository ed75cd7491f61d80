#pragma once

#include <QLabel>

namespace quillby {

class JobProgress;

// A status-bar panel with how far the job has come: "1,234 of 5,678 translated (21.7%)",
// in the numbers of the program's locale. Keys marked identical on purpose count as
// translated, and the text says how many of them there are.
class ProgressPanel : public QLabel
{
    Q_OBJECT

public:
    ProgressPanel(const JobProgress* progress, QWidget* parent = nullptr);

    static QString textFor(int done, int total, int marked = 0);

private:
    void refresh();

    const JobProgress* m_progress; // not owned
};

} // namespace quillby
