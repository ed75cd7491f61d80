#pragma once

#include <QObject>
#include <QStringList>

class QMimeData;
class QWidget;

namespace quillby {

// Takes language files dropped anywhere on the window as files of a job, in the order of the
// drop. Boxes that would take a dropped file as text (its path typed into a translation)
// leave it to the window.
class JobFileDrop : public QObject
{
    Q_OBJECT

public:
    explicit JobFileDrop(QWidget* window);

    // The local files the data names, in order: one to three, each an existing file; else none.
    static QStringList filesOf(const QMimeData* data);

signals:
    // After the drop has ended, so that opening them may ask questions.
    void dropped(const QStringList& files);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
};

} // namespace quillby
