/*
 * Shows the platform's open and save choosers, or hands the same Request to a test answerer when
 * one is set. Both choosers offer the three filters with the first one selected. show starts at
 * the remembered LastPath, falling back to the program's folder, and stores every non-empty pick
 * back. showSave starts at the folder it is given and remembers nothing. Both trim spaces from the
 * result.
 */
#include "job/OpenFileDialog.h"

#include "app/ErrorPolicy.h"
#include "ini/ProfileAccess.h"

#include <QCoreApplication>

namespace quillby {

namespace {

const QString CommonSection = QStringLiteral("Common");
const QString LastPathKey = QStringLiteral("LastPath");

OpenFileDialog::Answerer& answerer()
{
    // Created on first use and shared by every call; it stays empty, and so tests false, until
    // setAnswerer gives it a function.
    static OpenFileDialog::Answerer instance;
    return instance;
}

// The chooser takes the patterns from the last parentheses and, with the details hidden,
// shows the rest: so each label reads exactly as written, commas and all. "*" is every file
// here, where "*.*" would miss names without a dot.
QStringList filters()
{
    return {QCoreApplication::translate("OpenFileDialog", "Language Files", "FilterLanguageFiles") +
                QStringLiteral(" (*.nls,*.lng,*.lang,*.ln,*.txt) (*.nls *.lng *.lang *.ln *.txt)"),
            QCoreApplication::translate("OpenFileDialog", "INI Files", "FilterIniFiles") +
                QStringLiteral(" (*.ini) (*.ini)"),
            QCoreApplication::translate("OpenFileDialog", "All Files", "FilterAllFiles") +
                QStringLiteral(" (*.*) (*)")};
}

} // namespace

QString OpenFileDialog::show(QWidget* owner, const QString& appFolder, const QString& title)
{
    Request request{owner,
                    title.isEmpty() ? QCoreApplication::translate("OpenFileDialog", "Open File", "OpenFileCaption")
                                    : title,
                    filters(),
                    filters().constFirst(),
                    ReadProfileValue(SettingsFile(), CommonSection, LastPathKey, appFolder),
                    QFileDialog::HideNameFilterDetails};
    QString chosen;
    if (answerer()) {
        chosen = answerer()(request);
    } else {
        // QFileDialog takes the filters as one string separated by ";;".
        chosen = QFileDialog::getOpenFileName(request.owner, request.title, request.startPath,
                                              request.filters.join(QStringLiteral(";;")), &request.selectedFilter,
                                              request.options);
    }
    // A path of nothing but spaces counts as cancelled.
    const QString path = chosen.trimmed();
    if (path.isEmpty())
        return QString();
    // A failed save is reported, but the pick is still returned.
    if (!SaveAppSetting(CommonSection, LastPathKey, path))
        ErrorPolicy::stepFailed("remembering the folder of the last pick");
    return path;
}

QString OpenFileDialog::showSave(QWidget* owner, const QString& title, const QString& folder)
{
    // The final true marks this as a save request for the answerer; the screen path below calls
    // the save chooser directly.
    Request request{owner, title, filters(), filters().constFirst(), folder, QFileDialog::HideNameFilterDetails, true};
    if (answerer())
        return answerer()(request).trimmed();
    return QFileDialog::getSaveFileName(request.owner, request.title, request.startPath,
                                        request.filters.join(QStringLiteral(";;")), &request.selectedFilter,
                                        request.options)
        .trimmed();
}

void OpenFileDialog::setAnswerer(Answerer value)
{
    // Passing nullptr leaves the std::function empty, so later requests go to the screen again.
    answerer() = std::move(value);
}

} // namespace quillby
