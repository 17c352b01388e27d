#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>

namespace {

constexpr const char* kFooter =
    "Saved progress lives in $XDG_DATA_HOME/tierfall (~/.local/share/tierfall) unless --save-dir\n"
    "is given. Exit codes: 0 done, 1 failed, 2 wrong command line.";

// "tierfall run", or "tierfall" when no command was reached.
std::string CommandName(const CLI::App& root) {
    const std::vector<CLI::App*> chosen = root.get_subcommands();
    return chosen.empty() ? "tierfall" : "tierfall " + chosen.front()->get_name();
}

// A message made one line that names the command and where to read more.
std::string OneLine(const CLI::App& root, std::string message) {
    for (char& c : message) {
        if (c == '\n') {
            c = ' ';
        }
    }
    const std::string name = CommandName(root);
    return name + ": " + message + " (try " + name + " --help)";
}

// The first word the command did not take, said as a player reads it.
std::string Unexpected(const std::string& word) {
    return (word.starts_with("-") ? "unknown option \"" : "unexpected argument \"") + word + "\"";
}

// An option the command does not declare, named before CLI11 reads the line so that it is what
// the player hears about, not a required option that the typo left out.
std::optional<std::string> UnknownOption(const CLI::App& command,
                                         const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        if (!word.starts_with("--")) {
            continue;
        }
        const std::string name = word.substr(0, word.find('='));
        if (name != "--help" && command.get_option_no_throw(name) == nullptr) {
            return name;
        }
    }
    return std::nullopt;
}

// Every option is taken once: a second value is refused instead of one silently winning.
std::optional<std::string> RepeatedOption(const CLI::App& command) {
    for (const CLI::Option* option : command.get_options()) {
        if (option->count() > 1) {
            return option->get_name();
        }
    }
    return std::nullopt;
}

bool IsCommandName(const std::vector<std::unique_ptr<Command>>& commands, const std::string& word) {
    for (const auto& command : commands) {
        if (command->Name() == word) {
            return true;
        }
    }
    return false;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
    std::vector<std::unique_ptr<Command>> commands = Commands();
    std::vector<std::string> args = given;
    // Without a command the game opens its window: `tierfall --seed 3` is `tierfall play --seed 3`.
    const bool rootOnly = !args.empty() && (args.front() == "--help" || args.front() == "-h" ||
                                            args.front() == "--version");
    if (args.empty() || (args.front().starts_with("-") && !rootOnly)) {
        args.insert(args.begin(), commands.front()->Name());
    } else if (!rootOnly && !IsCommandName(commands, args.front())) {
        err << "tierfall: unknown command \"" << args.front() << "\" (try tierfall --help)\n";
        return kExitUsage;
    }

    CLI::App root(
        "Tierfall: a merge-and-defend game. Enemies walk a road in waves; buy towers, "
        "open their boxes, place them and merge equal tiers into stronger ones.",
        "tierfall");
    root.set_version_flag("--version", "tierfall " TIERFALL_VERSION, "print the version and stop");
    root.require_subcommand(0, 1);
    // Repeats are counted and refused below, with a message of our own.
    root.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    root.footer(kFooter);
    for (const auto& command : commands) {
        CLI::App* sub = root.add_subcommand(command->Name(), command->Summary());
        // Words the command does not know are collected and named one by one below.
        sub->allow_extras();
        command->Declare(*sub);
    }

    if (!rootOnly) {
        const CLI::App& command = *root.get_subcommand(args.front());
        if (std::optional<std::string> unknown =
                UnknownOption(command, std::vector<std::string>(args.begin() + 1, args.end()))) {
            err << "tierfall " << args.front() << ": unknown option \"" << *unknown
                << "\" (try tierfall " << args.front() << " --help)\n";
            return kExitUsage;
        }
    }
    // CLI11 reads with exceptions; they end here, as a help text or one line and exit code 2.
    try {
        // CLI11 wants the words last to first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        root.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << root.help();
        return kExitDone;
    } catch (const CLI::CallForAllHelp&) {
        out << root.help("", CLI::AppFormatMode::All);
        return kExitDone;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << '\n';
        return kExitDone;
    } catch (const CLI::ParseError& error) {
        err << OneLine(root, error.what()) << '\n';
        return kExitUsage;
    }
    for (const auto& command : commands) {
        if (!root.got_subcommand(command->Name())) {
            continue;
        }
        const CLI::App& declared = *root.get_subcommand(command->Name());
        if (const std::vector<std::string> extras = declared.remaining(); !extras.empty()) {
            err << OneLine(root, Unexpected(extras.front())) << '\n';
            return kExitUsage;
        }
        if (std::optional<std::string> repeated = RepeatedOption(declared)) {
            err << OneLine(root, *repeated + " is given more than once") << '\n';
            return kExitUsage;
        }
        return command->Run(out, err);
    }
    out << root.help();
    return kExitDone;
}
