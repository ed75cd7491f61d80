/*
 * Starts the program. It sets the names that QStandardPaths uses for the settings folder, the
 * window icon and the font substitutes, then loads the main window with the default settings file
 * and the program's folder. When Load returns false, it exits with status 0 without entering the
 * event loop.
 */
#include "app/AppPaths.h"
#include "app/DesignFonts.h"
#include "app/ProgramIcon.h"
#include "mainwindow/frmTranslator.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // These names must be set before defaultSettingsFile, since AppConfigLocation is built from
    // them.
    QApplication::setApplicationName(QStringLiteral("Quillby"));
    QApplication::setOrganizationName(QStringLiteral("Quillby"));
    QApplication::setWindowIcon(quillby::ProgramIcon::icon());
    quillby::DesignFonts::substitute();

    quillby::frmTranslator window;
    if (!window.Load({quillby::AppPaths::defaultSettingsFile(), QString(), quillby::AppPaths::AppFolder()}))
        return 0;
    window.show();
    return QApplication::exec();
}
