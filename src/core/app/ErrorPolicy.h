#pragma once

namespace quillby::ErrorPolicy {

// The program-wide switch: once the program has started, a procedure that meets a failing
// step skips that step and goes on; before that (in tests of the parts) failed steps are
// logged.
void InitErrorPolicy();

// Reports a failed step. In a tolerant run it is skipped silently; otherwise it is logged
// as a warning so that the developer sees it.
void stepFailed(const char* where);

} // namespace quillby::ErrorPolicy
