#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace quillby {

// The platform's chooser for one existing language file, or for one to save. It starts where the user last
// picked a file (LastPath of section Common in the settings file, else the program's folder)
// and remembers each pick there. A test answers it in advance instead of the chooser.
class OpenFileDialog
{
public:
    struct Request
    {
        QWidget* owner;
        QString title;
        QStringList filters; // in the chooser's "label (patterns)" form, in menu order
        QString selectedFilter;
        QString startPath; // a file path opens its folder with that file selected
        QFileDialog::Options options;
        bool save = false; // the chooser of a file to save, which asks before replacing one
    };
    // Returns the chosen path, or "" for a cancelled chooser.
    using Answerer = std::function<QString(const Request&)>;

    // The full path of the chosen file without spaces at either end, or "" when none was chosen.
    // Never fails: a chooser that cannot be shown counts as cancelled.
    // title: the chooser's caption; "" for the usual one.
    static QString show(QWidget* owner, const QString& appFolder, const QString& title = QString());

    // The chooser of a file to save, opening in folder; the pick is not remembered. Returns
    // the full path, or "" when none was chosen.
    static QString showSave(QWidget* owner, const QString& title, const QString& folder);

    // While set, requests go to the answerer instead of the screen. Pass nullptr to restore.
    static void setAnswerer(Answerer answerer);
};

} // namespace quillby
