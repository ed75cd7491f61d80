#pragma once

class QWidget;

namespace quillby {

class frmTranslator;

// Clears the marks of edits and replacements by loading the job again, once the user has
// confirmed. Every edit is already in the translated file, so no text changes.
namespace ResetColours {

// Returns true when the job was loaded again.
bool run(frmTranslator& window);

} // namespace ResetColours
} // namespace quillby
