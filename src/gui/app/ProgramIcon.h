#pragma once

#include <QIcon>
#include <QPixmap>

namespace quillby::ProgramIcon {

// The program's icon, drawn from its SVG at each size a window manager or dock asks for.
QIcon icon();

// The icon at a size in device-independent pixels, sharp on high-DPI screens.
QPixmap pixmap(int size, qreal devicePixelRatio = 1.0);

} // namespace quillby::ProgramIcon
