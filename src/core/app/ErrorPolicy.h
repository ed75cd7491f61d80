#pragma once

namespace quillby::ErrorPolicy {

// The program-wide switch: while it is set, a procedure that meets a failing step skips that
// step and goes on. It is set in every normal run; a build with QUILLBY_DEVELOPMENT_RUN
// defined leaves it clear, so that failed steps are logged.
bool ErrorTolerant();
void setErrorTolerant(bool tolerant);
void InitErrorPolicy();

// Reports a failed step. In a tolerant run it is skipped silently; otherwise it is logged
// as a warning so that the developer sees it.
void stepFailed(const char* where);

} // namespace quillby::ErrorPolicy
