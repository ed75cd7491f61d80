/*
 * Until InitErrorPolicy sets the file-local flag, stepFailed logs each failed step; afterwards it
 * stays silent.
 */
#include "app/ErrorPolicy.h"

#include <QtGlobal>

namespace quillby::ErrorPolicy {

namespace {
bool tolerant = false;
}

void InitErrorPolicy()
{
    tolerant = true;
}

void stepFailed(const char* where)
{
    if (!tolerant)
        qWarning("step failed: %s", where);
}

} // namespace quillby::ErrorPolicy
