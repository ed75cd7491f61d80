#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <utility>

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
        // Buttons whose captions name the choice, in place of the standard ones.
        QList<std::pair<QMessageBox::StandardButton, QString>> captions;
    };
    using Answerer = std::function<QMessageBox::StandardButton(const Message&)>;

    static QString applicationTitle() { return QStringLiteral("Quillby"); }

    // Shows a modal box; an empty caption gives the application's title.
    static QMessageBox::StandardButton show(QWidget* parent, const QString& text, const QString& caption = QString(),
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::Icon icon = QMessageBox::Information,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // Asks for one of the choices, each a button with its own caption; Cancel is added, and
    // is the answer when the box is closed.
    static QMessageBox::StandardButton choose(QWidget* parent, const QString& text,
                                              const QList<std::pair<QMessageBox::StandardButton, QString>>& choices);

    // While set, messages go to the answerer instead of the screen. Pass nullptr to restore.
    static void setAnswerer(Answerer answerer);

private:
    static QMessageBox::StandardButton ask(const Message& message, QWidget* parent);
};

} // namespace quillby
