#pragma once

#include "job/Job.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;

namespace quillby {

// "Select Files": the three paths of the job, typed or picked. OK takes them (an original
// that names no file is refused with a message, keeping the previous one); Cancel and
// closing the window change nothing. Esc does nothing: only OK and Cancel end the dialog.
class frmSetup : public QDialog
{
    Q_OBJECT

public:
    frmSetup(const Job& job, const QString& appFolder, QWidget* parent = nullptr);

    // The job as OK left it; the job given while the dialog was not accepted.
    const Job& job() const { return m_job; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setCaptions();
    void browse(int index);
    void ok();

    Job m_job;
    QString m_appFolder;
    std::array<QLineEdit*, 3> m_txtFileName{};
    std::array<QPushButton*, 3> m_cmdOpenFile{};
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdOK = nullptr;
};

} // namespace quillby
