#pragma once

#include "session/CommandHost.h"

namespace quillby {

// Shows the busy pointer for as long as it lives, so that no way out of a command can
// leave the pointer busy.
class BusyPointer
{
public:
    explicit BusyPointer(CommandHost& host)
        : m_host(host)
    {
        m_host.setBusyPointer(true);
    }
    ~BusyPointer() { m_host.setBusyPointer(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    CommandHost& m_host;
};

} // namespace quillby
