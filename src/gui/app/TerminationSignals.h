#pragma once

#include <functional>

class QObject;

namespace quillby::TerminationSignals {

// When the process is asked to end (SIGTERM at log-out or from kill, SIGINT from Ctrl+C in
// its terminal, SIGHUP when the terminal goes), runs `end` from the event loop, even while a
// dialog is open. A log-out does not wait for questions, so `end` keeps what must be kept
// and ends the process itself. Nothing happens on systems without these signals.
void onTermination(QObject* context, std::function<void()> end);

} // namespace quillby::TerminationSignals
