#include "app/ErrorPolicy.h"

#include <QtGlobal>

namespace quillby::ErrorPolicy {

namespace {
bool tolerant = false;
}

bool ErrorTolerant()
{
    return tolerant;
}

void setErrorTolerant(bool value)
{
    tolerant = value;
}

void InitErrorPolicy()
{
#ifdef QUILLBY_DEVELOPMENT_RUN
    tolerant = false;
#else
    tolerant = true;
#endif
}

void stepFailed(const char* where)
{
    if (!tolerant)
        qWarning("step failed: %s", where);
}

} // namespace quillby::ErrorPolicy
