/*
 * Builds the menus' command objects and works out where each command's item goes in its menu.
 * Commands with no anchor are appended in list order. Anchored ones are inserted before their
 * anchor, which may itself be a command placed in an earlier pass.
 */
#include "commands/CommandList.h"

#include "commands/ConfirmTranslationCommand.h"
#include "commands/ExtractCommand.h"
#include "commands/GoToKeyCommand.h"
#include "commands/PurgeCommand.h"
#include "commands/ReplaceIdenticalsCommand.h"
#include "commands/ResetColoursCommand.h"

namespace quillby::CommandList {

std::vector<std::unique_ptr<Command>> all()
{
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(std::make_unique<ResetColoursCommand>());
    commands.push_back(std::make_unique<PurgeCommand>());
    commands.push_back(std::make_unique<ExtractCommand>());
    commands.push_back(std::make_unique<ReplaceIdenticalsCommand>());
    commands.push_back(std::make_unique<GoToKeyCommand>());
    commands.push_back(std::make_unique<ConfirmTranslationCommand>());
    return commands;
}

QStringList menuOrder(const QString& menu, const QStringList& items,
                      const std::vector<std::unique_ptr<Command>>& commands)
{
    QStringList order = items;
    std::vector<const Command*> anchored;
    for (const auto& command : commands) {
        if (command->menu() != menu)
            continue;
        if (command->before().isEmpty())
            order.append(command->id());
        else
            anchored.push_back(command.get());
    }
    // A command may stand before another command, which must be placed first.
    for (bool placed = true; placed && !anchored.empty();) {
        placed = false;
        for (auto it = anchored.begin(); it != anchored.end();) {
            const qsizetype at = order.indexOf((*it)->before());
            if (at < 0) {
                ++it;
                continue;
            }
            order.insert(at, (*it)->id());
            it = anchored.erase(it);
            placed = true;
        }
    }
    // Whatever is left names an item not in the menu, or is part of a cycle; it goes at the end in
    // list order.
    for (const Command* command : anchored)
        order.append(command->id());
    return order;
}

} // namespace quillby::CommandList
