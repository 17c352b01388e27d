// `tierfall save check|export|import [FILE] [--save-dir DIR] [--content DIR]`: the saved game as a
// player or a tester sees it from outside the game. `check` holds the store to every owner's
// rules and prints one line per problem; `export` prints the store as JSON, so a player can keep
// a copy; `import` puts such a copy back after the same checks, keeping the save it replaces in a
// JSON file beside the store.
#pragma once

#include <string>

#include "app/CommandLine.h"

class SaveCommand : public Command {
public:
    std::string Name() const override { return "save"; }
    std::string Summary() const override;
    void Declare(CLI::App& command) override;
    // 0 when the store passed (check), was printed (export) or was replaced (import); 1 with one
    // line per reason on `err` (or, for check, one line per problem on `out`) otherwise.
    int Run(std::ostream& out, std::ostream& err) override;

private:
    std::string action_;
    std::string importFile_;
    std::string saveDir_;
    std::string contentDir_;
};
