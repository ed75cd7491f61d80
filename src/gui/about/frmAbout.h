#pragma once

#include <QDialog>
#include <QStringList>
#include <QUrl>

class QLabel;

namespace quillby {

// The About box: the program's icon, name and version, and the home page's address, which
// opens the program's page when clicked with any mouse button, or with Enter or Space once
// Tab has reached it. Modal, centred on its owner,
// without title-bar buttons; OK, Enter and Esc close it. Its captions are never translated.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    frmAbout(const QStringList& dataFolders, QWidget* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setLinkBold(bool bold);
    // Opens the program's page, says so when no program could, and closes the box.
    void openPage();

    QUrl m_programPage;
    QLabel* m_lblDescription = nullptr;
};

} // namespace quillby
