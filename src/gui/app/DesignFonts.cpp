/*
 * Registers two family substitutions in Qt's global table; QFonts that name those families are
 * then looked up through them.
 */
#include "app/DesignFonts.h"

#include <QFont>

namespace quillby::DesignFonts {

void substitute()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
}

} // namespace quillby::DesignFonts
