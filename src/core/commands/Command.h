#pragma once

#include <QKeySequence>
#include <QString>

namespace quillby {

class CommandPort;
class JobSession;

// One command of the menus. The window turns each into a menu item and runs it with its
// port; the command itself knows nothing of widgets, so a test runs it with a recording one.
class Command
{
public:
    virtual ~Command() = default;

    // The object name of the command's menu item, which is also its caption key in the
    // language files.
    virtual QString id() const = 0;
    // The object name of the menu it belongs to.
    virtual QString menu() const = 0;
    // The object name of the item it stands before; "" to come after the menu's own items.
    virtual QString before() const { return QString(); }
    // The English caption, which the language files replace.
    virtual QString caption() const = 0;
    virtual QKeySequence shortcut() const { return QKeySequence(); }

    virtual void run(JobSession& session, CommandPort& port) = 0;
};

} // namespace quillby
