#pragma once

#include "session/CommandHost.h"

#include <QString>

#include <optional>

namespace quillby {

// Everything a command may ask of the window it runs in: the host's boxes, beep and busy
// pointer, and the few things of the window's rows a command needs. The window gives one;
// tests give a recording one.
class CommandPort : public CommandHost
{
public:
    // The grid's current row, from 1; 0 when there is none.
    virtual int currentRow() const = 0;
    // Makes the row current through the ordinary row change and scrolls it into view.
    virtual void goToRow(int row) = 0;
    // A modal input box; nullopt when it was cancelled.
    virtual std::optional<QString> askText(const QString& prompt, const QString& caption, const QString& initial) = 0;
    // Loads the job again, asking first when rows are not saved.
    virtual void reloadJob() = 0;
    // Puts what is still typed into the store, so that the command reads it.
    virtual void commitPending() = 0;
};

} // namespace quillby
