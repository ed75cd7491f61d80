#pragma once

#include "commands/Command.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace quillby {

// The one list of the menus' commands.
namespace CommandList {

// Every command, in the order they stand in the menus.
std::vector<std::unique_ptr<Command>> all();

// The object names of a menu's items once its commands are in, given the names of the items
// it has without them: each command before the item it names (one of those or another
// command), the rest after them in list order. A command whose item is missing is appended.
QStringList menuOrder(const QString& menu, const QStringList& items,
                      const std::vector<std::unique_ptr<Command>>& commands);

} // namespace CommandList
} // namespace quillby
