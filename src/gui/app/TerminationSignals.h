#pragma once

class QWidget;

namespace quillby::TerminationSignals {

// When the process is asked to end (SIGTERM at log-out or from kill, SIGINT from Ctrl+C in
// its terminal, SIGHUP when the terminal goes), the window closes as Exit Program would, so
// that an edit still open is written and the settings are saved. Open dialogs are cancelled
// first. Nothing happens on systems without these signals.
void closeOnTermination(QWidget* window);

} // namespace quillby::TerminationSignals
