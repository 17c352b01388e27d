#include "app/CommandLine.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>

namespace {

const std::map<std::string, std::set<std::string>>& AllowedOptions() {
    static const std::map<std::string, std::set<std::string>> allowed = {
        {"play",
         {"--content", "--save-dir", "--seed", "--cheats", "--quit-after", "--open-view", "--stats",
          "--stats-log"}},
        {"run",
         {"--seconds", "--seed", "--save-dir", "--report", "--content", "--cheats", "--open-view",
          "--bot", "--clock"}},
        {"screenshot",
         {"--seconds", "--out", "--seed", "--save-dir", "--content", "--cheats", "--open-view",
          "--bot", "--clock"}},
        {"balance", {"--waves", "--content"}},
    };
    return allowed;
}

bool TakesValue(const std::string& option) {
    return option != "--cheats" && option != "--help" && option != "--bot" && option != "--stats";
}

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "YYYY-MM-DD HH:MM:SS" as a time of the local wall clock; a date that does not exist (the 30th
// of February) is refused rather than carried into the next month.
bool ParseClock(const std::string& text, std::chrono::system_clock::time_point& out) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int consumed = 0;
    if (text.size() != 19 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &year, &month, &day, &hour, &minute,
                    &second, &consumed) != 6 ||
        consumed != 19) {
        return false;
    }
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const std::tm asked = local;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1) || hour > 23 || minute > 59 || second > 59 ||
        local.tm_mday != asked.tm_mday || local.tm_mon != asked.tm_mon) {
        return false;
    }
    out = std::chrono::system_clock::from_time_t(seconds);
    return true;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    size_t i = 0;
    if (i < args.size() && !args[i].starts_with("--")) {
        line.command = args[i++];
        line.commandGiven = true;
    }
    auto allowed = AllowedOptions().find(line.command);
    if (allowed == AllowedOptions().end()) {
        return {std::nullopt, "unknown command \"" + line.command + "\" (try tierfall --help)"};
    }
    line.rest.assign(args.begin() + static_cast<long>(i), args.end());
    for (; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            line.help = true;
            continue;
        }
        if (!allowed->second.contains(option)) {
            return {std::nullopt, "tierfall " + line.command + ": unknown option \"" + option +
                                      "\" (try tierfall " + line.command + " --help)"};
        }
        if (!TakesValue(option)) {
            (option == "--bot" ? line.bot : option == "--stats" ? line.stats : line.cheats) = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            return {std::nullopt, "tierfall " + line.command + ": " + option + " needs a value"};
        }
        const std::string& value = args[++i];
        bool ok = true;
        if (option == "--content") {
            line.contentDir = value;
        } else if (option == "--save-dir") {
            line.saveDir = value;
        } else if (option == "--report") {
            line.reportPath = value;
        } else if (option == "--out") {
            line.outPath = value;
        } else if (option == "--stats-log") {
            line.statsLog = value;
            line.stats = true;
        } else if (option == "--open-view") {
            line.openView = value;
        } else if (option == "--clock") {
            std::chrono::system_clock::time_point start;
            ok = ParseClock(value, start);
            line.clock = start;
        } else if (option == "--seed") {
            ok = ParseNumber(value, line.seed);
        } else if (option == "--seconds") {
            ok = ParseNumber(value, line.seconds) && line.seconds >= 0.0;
            line.hasSeconds = true;
        } else if (option == "--quit-after") {
            ok = ParseNumber(value, line.quitAfter) && line.quitAfter > 0.0;
        } else if (option == "--waves") {
            ok = ParseNumber(value, line.waves) && line.waves >= 1;
            line.hasWaves = true;
        }
        if (!ok) {
            return {std::nullopt,
                    "tierfall " + line.command + ": bad value \"" + value + "\" for " + option};
        }
    }
    return {line, ""};
}

std::string UsageText(const std::string& command) {
    if (command == "run") {
        return "usage: tierfall run --seconds S [--seed N] [--save-dir DIR] [--report FILE.json]\n"
               "                    [--content DIR] [--cheats] [--bot]\n"
               "                    [--clock \"YYYY-MM-DD HH:MM:SS\"]\n"
               "Runs the game headless at a fixed 1/60 s step for S game seconds and writes a\n"
               "JSON report of the run. --bot lets a playing bot buy, open, place and merge\n"
               "towers and buy plots through the same input a finger gives. --clock starts the\n"
               "local wall clock (the reward's cooldowns) there and runs it with the run's\n"
               "seconds; without it the real clock.\n";
    }
    if (command == "screenshot") {
        return "usage: tierfall screenshot --seconds S --out FILE.png [--seed N] [--save-dir DIR]\n"
               "                           [--content DIR] [--cheats] [--bot]\n"
               "                           [--clock \"YYYY-MM-DD HH:MM:SS\"]\n"
               "Runs S game seconds headless (played by the bot with --bot) and writes the frame\n"
               "as a PNG; needs no display.\n";
    }
    if (command == "balance") {
        return "usage: tierfall balance --waves N [--content DIR]\n"
               "Prints health, value, tower price and income of waves 1 to N.\n";
    }
    if (command == "play") {
        return "usage: tierfall [play] [--content DIR] [--save-dir DIR] [--seed N] [--cheats]\n"
               "                      [--quit-after SECONDS] [--stats] [--stats-log FILE.csv]\n"
               "Opens the game window. Mouse button = finger, Escape = back. --quit-after closes\n"
               "the window by itself after that many real seconds (automated checks). --stats\n"
               "shows fps and the frame, logic and draw milliseconds in the corner; --stats-log\n"
               "also appends each second's averages to a CSV file.\n";
    }
    return "usage: tierfall [command] [options]\n"
           "commands:\n"
           "  play        open the game window (the default)\n"
           "  run         run the game headless and write a report\n"
           "  screenshot  render a frame of a headless run to PNG\n"
           "  balance     print the balance numbers of the first waves\n"
           "common options: --content DIR, --save-dir DIR, --seed N, --cheats, --help\n"
           "Saved progress lives in $XDG_DATA_HOME/tierfall (~/.local/share/tierfall) unless\n"
           "--save-dir is given.\n";
}
