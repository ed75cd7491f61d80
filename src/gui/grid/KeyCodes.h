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

// A key pressed with Alt or Meta is a command that found no shortcut, never text to type,
// whatever text the keyboard gives it. Ctrl with Alt stays text: it is how AltGr reaches
// programs on some systems ("@" and "€" on many European keyboards).
bool isUnusedCommand(const QKeyEvent& key);

} // namespace quillby::KeyCodes
