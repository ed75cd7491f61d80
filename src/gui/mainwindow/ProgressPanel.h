#pragma once

#include <QLabel>

namespace quillby {

class JobProgress;
class OriginalChanges;

// A status-bar panel with how far the job has come: "1,234 of 5,678 translated (21.7%)",
// in the numbers of the program's locale. Keys marked identical on purpose count as
// translated, and the text says how many of them there are; then the keys whose original
// changed since they were translated and the keys the translated file has that the original
// does not.
class ProgressPanel : public QLabel
{
    Q_OBJECT

public:
    // changes: not owned; nullptr counts none.
    ProgressPanel(const JobProgress* progress, QWidget* parent = nullptr, const OriginalChanges* changes = nullptr);

    static QString textFor(int done, int total, int marked = 0, int toReview = 0, int notInOriginal = 0);

    // The keys of the translated file that the original lacks, counted at a load.
    void setNotInOriginal(int keys);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    const JobProgress* m_progress;    // not owned
    const OriginalChanges* m_changes; // not owned
    int m_notInOriginal = 0;
};

} // namespace quillby
