// The command line of `tierfall`: a sub-command (play, run, screenshot, balance, ...) with its
// --options, read by CLI11. Each command is a class that declares its own options and runs; the
// list of commands is Commands() (app/Commands.cpp), so adding a command is one class and one
// line there, and adding an option is one line in its command's Declare (or in app/cli/Options.h
// when several commands share it).
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
}

// What `tierfall` answers: 0 done, 1 the game could not do what was asked (bad content, no
// display, an unwritable file), 2 the command line is wrong.
enum ExitCode : int { kExitDone = 0, kExitFailed = 1, kExitUsage = 2 };

class Command {
public:
    virtual ~Command() = default;
    virtual std::string Name() const = 0;
    // One line for the list of commands; the sub-command's help starts with it.
    virtual std::string Summary() const = 0;
    // Adds the command's options, with their checks, to its sub-command; CLI11 writes the values
    // into the command's fields while it reads the line.
    virtual void Declare(CLI::App& command) = 0;
    // Runs once the whole line is read and good; answers kExitDone or kExitFailed.
    virtual int Run(std::ostream& out, std::ostream& err) = 0;
};

// Every command of tierfall, in the order the help lists them; the first is the default.
std::vector<std::unique_ptr<Command>> Commands();

// Reads the arguments after the program's name and runs the command they name (play when they
// name none). --help and --version print to `out`; a wrong line prints one line to `err`.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
