#pragma once

namespace quillby::DesignFonts {

// The window is designed in Arial and Verdana, which Linux lacks. Maps them to free fonts with
// the same metrics (Liberation Sans, DejaVu Sans), so that the texts keep their designed widths
// and the window does not mix two unrelated fallbacks. Call once, after the application starts.
void substitute();

} // namespace quillby::DesignFonts
