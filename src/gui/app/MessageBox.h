#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace quillby {

// Every message the program shows goes through here, so that a test can answer it in
// advance instead of a modal box waiting for a click.
class MessageBox
{
public:
    struct Message
    {
        QString text;
        QString caption;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton defaultButton;
    };
    using Answerer = std::function<QMessageBox::StandardButton(const Message&)>;

    static QString applicationTitle() { return QStringLiteral("Quillby"); }

    // Shows a modal box; an empty caption gives the application's title.
    static QMessageBox::StandardButton show(QWidget* parent, const QString& text, const QString& caption = QString(),
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::Icon icon = QMessageBox::Information,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // While set, messages go to the answerer instead of the screen. Pass nullptr to restore.
    static void setAnswerer(Answerer answerer);
};

} // namespace quillby
