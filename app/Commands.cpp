#include "app/CommandLine.h"
#include "app/cli/BalanceCommand.h"
#include "app/cli/GameCommands.h"
#include "app/cli/SaveCommand.h"
#include "app/cli/SimulateCommand.h"

// The commands of tierfall. A new command is a class of its own and one line here.
std::vector<std::unique_ptr<Command>> Commands() {
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(std::make_unique<PlayCommand>());
    commands.push_back(std::make_unique<RunCommand>());
    commands.push_back(std::make_unique<ScreenshotCommand>());
    commands.push_back(std::make_unique<BalanceCommand>());
    commands.push_back(std::make_unique<SaveCommand>());
    commands.push_back(std::make_unique<SimulateCommand>());
    return commands;
}
