#pragma once

#include "review/FileChangeDetector.h"

#include <QToolBar>

class QLabel;

namespace quillby {

// A bar above the panes that says which of the job's files another program changed, and
// offers to load the job again. It asks nothing: the translator may go on and reload later.
class FileChangedBar : public QToolBar
{
    Q_OBJECT

public:
    explicit FileChangedBar(QWidget* parent = nullptr);

    void showChange(FileChangeDetector::File file, const QString& path);
    // Hides the bar and forgets what it said; after a reload.
    void clear();
    QString message() const;

signals:
    void reloadRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    QLabel* m_sign = nullptr;
    QLabel* m_text = nullptr;
    bool m_original = false;
    bool m_translation = false;
    QString m_originalPath;
    QString m_translationPath;
};

} // namespace quillby
