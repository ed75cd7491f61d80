#pragma once

#include <Qt>

class QKeyEvent;

namespace quillby::KeyCodes {

// Key codes as the program's handlers see them: the desktop's virtual-key numbers
// (13 Enter, 27 Esc, 40 Down, letters as upper-case ASCII...), with the shift state as
// bits 1 Shift, 2 Ctrl, 4 Alt.
constexpr int Enter = 13;
constexpr int Escape = 27;
constexpr int Down = 40;

int fromQtKey(int qtKey);
int shiftState(Qt::KeyboardModifiers modifiers);

} // namespace quillby::KeyCodes
