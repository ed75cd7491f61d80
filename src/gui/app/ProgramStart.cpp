/*
 * Sets the application's name, organisation, version and desktop file name from build values. It
 * then sets the window icon and calls DesignFonts::substitute and DeferredIconStyle::install.
 */
#include "app/ProgramStart.h"

#include "app/BuildInfo.h"
#include "app/DeferredIconStyle.h"
#include "app/DesignFonts.h"
#include "app/ProgramIcon.h"

#include <QApplication>

namespace quillby::ProgramStart {

void prepare()
{
    QApplication::setApplicationName(QStringLiteral("Quillby"));
    QApplication::setOrganizationName(QStringLiteral("Quillby"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLBY_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(QUILLBY_APP_ID));
    QApplication::setWindowIcon(ProgramIcon::icon());
    DesignFonts::substitute();
    DeferredIconStyle::install();
}

} // namespace quillby::ProgramStart
