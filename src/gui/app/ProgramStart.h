#pragma once

namespace quillby::ProgramStart {

// What every start of the program sets up once the application object exists and before the
// main window is built: its names, its icon, the fonts the window is designed in
// and a style that reads its standard icons only when they are drawn.
void prepare();

} // namespace quillby::ProgramStart
