/*
 * Adds the shared options to a CLI11 command, ties them to the caller's variables and refuses bad
 * texts while the command line is being parsed. The checks are plain functions from a text to a
 * Result, and Check wraps them as CLI11 validators. The variables are held by reference, so they
 * must stay in place until parsing is over. GameOptions declares the set that the game-running
 * commands have in common, and its Config turns the parsed values into a GameApp::Config, looking
 * up the content folder at that moment.
 */
#include "app/cli/Options.h"

#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "app/ContentLocation.h"

namespace fs = std::filesystem;

namespace {

// The commands read an empty path as "not given", so an empty --report is refused here instead of
// quietly dropping the report.
engine::Result<void> NotEmpty(const std::string& value) {
    if (value.empty()) {
        return engine::Fail("must not be empty");
    }
    return engine::Result<void>::Success();
}

// Emptiness is tested first, or CheckWritable would complain about a file without a name.
engine::Result<void> Writable(const std::string& value) {
    RETURN_IF_FAILED(NotEmpty(value));
    return options::CheckWritable(value);
}

// Reading into an unsigned type takes no sign or leading blank, so "-1" and " 7" fail. "7x" stops
// before the end, and a number over 64 bits sets ec. Only the verdict is kept: CLI11 converts the
// text into the variable itself.
engine::Result<void> SeedText(const std::string& value) {
    uint64_t seed = 0;
    const char* end = value.data() + value.size();
    auto [ptr, ec] = std::from_chars(value.data(), end, seed);
    if (ec != std::errc() || ptr != end || value.empty()) {
        return engine::Fail("must be a whole number from 0 to 18446744073709551615, got \"" +
                            value + "\"");
    }
    return engine::Result<void>::Success();
}

// Drops the number, because Check takes only functions that answer with Result<void>.
engine::Result<void> SecondsText(const std::string& value) {
    RETURN_IF_FAILED(options::ParseSeconds(value));
    return engine::Result<void>::Success();
}

}  // namespace

namespace options {

CLI::Validator Check(engine::Result<void> (*check)(const std::string&)) {
    // CLI11 validators answer an empty text for a good value and the complaint otherwise.
    return CLI::Validator(
        [check](std::string& value) {
            // CLI11 hands the text over as changeable, since a validator may rewrite it. This one
            // leaves it alone.
            engine::Result<void> checked = check(value);
            return checked.Ok() ? std::string() : checked.Error();
        },
        "");
}

// All of the text must be used and the number must lie within both bounds. "99999999999" does not
// fit an int: it sets ec and leaves number at 0, which could pass the range test, so ec has to be
// looked at too.
engine::Result<int> ParseWholeNumber(const std::string& text, int least, int most) {
    int number = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, number);
    if (ec != std::errc() || ptr != end || number < least || number > most) {
        return engine::Fail("must be a whole number from " + std::to_string(least) + " to " +
                            std::to_string(most) + ", got \"" + text + "\"");
    }
    return engine::Result<int>::Success(number);
}

void Content(CLI::App& command, std::string& folder) {
    command
        .add_option("--content", folder,
                    "designer data folder (default: the one installed beside the game)")
        ->type_name("DIR")
        ->check(options::Check(NotEmpty));
}

void SaveDir(CLI::App& command, std::string& folder) {
    command
        .add_option("--save-dir", folder,
                    "saved progress folder (default: $XDG_DATA_HOME/tierfall, that is "
                    "~/.local/share/tierfall)")
        ->type_name("DIR")
        ->check(options::Check(NotEmpty));
}

void Seconds(CLI::App& command, double& seconds, const std::string& what) {
    command.add_option("--seconds", seconds, what)
        ->required()
        ->type_name("S")
        ->check(options::Check(SecondsText));
}

// Returns the option so that a caller can add to it: the screenshot makes --out required, while
// --report stays optional.
CLI::Option* OutputFile(CLI::App& command, const std::string& name, std::string& path,
                        const std::string& what) {
    return command.add_option(name, path, what)->type_name("FILE")->check(options::Check(Writable));
}

void Seed(CLI::App& command, uint64_t& seed, const std::string& what) {
    command.add_option("--seed", seed, what)->type_name("N")->check(Check(SeedText));
}

void Bot(CLI::App& command, bool& bot) {
    command.add_flag("--bot", bot,
                     "a playing bot buys, opens, places and merges towers and buys plots "
                     "through the same input a finger gives");
}

void Clock(CLI::App& command, std::optional<std::chrono::system_clock::time_point>& clock) {
    command
        .add_option_function<std::string>(
            "--clock", [&clock](const std::string& text) { clock = ParseClock(text).Value(); },
            "start the local wall clock (the reward's cooldowns) there and run it with the run's "
            "seconds; without it the real clock")
        ->type_name("\"YYYY-MM-DD HH:MM:SS\"")
        ->check(Check([](const std::string& text) -> engine::Result<void> {
            RETURN_IF_FAILED(ParseClock(text));
            return engine::Result<void>::Success();
        }));
}

engine::Result<std::chrono::system_clock::time_point> ParseClock(const std::string& text) {
    const auto refused = engine::Fail(
        "must be a local time \"YYYY-MM-DD HH:MM:SS\" that exists, got \"" + text + "\"");
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int consumed = 0;
    // The length and %n work together. %2d also accepts one digit, so a one-digit month with a
    // stray letter at the end makes 19 characters and six fields, but %n then counts only 18.
    if (text.size() != 19 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &year, &month, &day, &hour, &minute,
                    &second, &consumed) != 6 ||
        consumed != 19) {
        return refused;
    }
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so 2000 becomes 100 and January 0.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 leaves it to mktime to find out whether summer time applies at that moment.
    local.tm_isdst = -1;
    // mktime corrects its argument in place, so the date asked for is kept to compare with. The
    // 30th of February comes back as a day in March, and the difference gives it away.
    const std::tm asked = local;
    const std::time_t seconds = std::mktime(&local);
    // The clock fields need tests of their own: a minute of 75 would carry into the hour and could
    // leave the day and month unchanged.
    if (seconds == static_cast<std::time_t>(-1) || hour > 23 || minute > 59 || second > 59 ||
        local.tm_mday != asked.tm_mday || local.tm_mon != asked.tm_mon) {
        return refused;
    }
    return engine::Result<std::chrono::system_clock::time_point>::Success(
        std::chrono::system_clock::from_time_t(seconds));
}

engine::Result<void> CheckWritable(const fs::path& path) {
    std::error_code failure;
    if (fs::is_directory(path, failure)) {
        return engine::Fail(path.string() + " is a folder");
    }
    // A bare name such as "report.json" has no parent path and goes into the current folder.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, failure)) {
        return engine::Fail(path.string() + ": the folder " + folder.string() + " does not exist");
    }
    // Asking the file system itself answers for permissions, read-only mounts and root alike.
    const bool existed = fs::exists(path, failure);
    // Opened for appending and without truncation, so trying an existing file leaves its contents
    // as they were.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        return engine::Fail(path.string() + ": cannot be written (" + std::strerror(errno) + ")");
    }
    ::close(fd);
    // The open creates a missing file, so existed had to be read before it. Otherwise this could
    // not tell the trial file from one that was there already and must stay.
    if (!existed) {
        fs::remove(path, failure);
    }
    return engine::Result<void>::Success();
}

engine::Result<double> ParseSeconds(const std::string& text) {
    double seconds = 0.0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
    // from_chars reads "inf" and "nan" as numbers, and nan would slip through both comparisons,
    // hence isfinite. "1e3" is accepted as 1000, while "5s" stops at the s and is refused.
    if (ec != std::errc() || ptr != end || !std::isfinite(seconds) || seconds < 0.0 ||
        seconds > kMostSeconds) {
        // Cast to a whole number because to_string would print the double as 1000000.000000.
        return engine::Fail("must be a number of seconds from 0 to " +
                            std::to_string(static_cast<long long>(kMostSeconds)) + ", got \"" +
                            text + "\"");
    }
    return engine::Result<double>::Success(seconds);
}

}  // namespace options

void GameOptions::Declare(CLI::App& command) {
    options::Content(command, contentDir);
    options::SaveDir(command, saveDir);
    options::Seed(command, seed, "seed of the game's random draws (default 1)");
    command.add_flag("--cheats", cheats, "turn the developer cheats on");
    // An empty group keeps the developer switch out of the help.
    command.add_option("--open-view", openView, "a view to open once the game shows")->group("");
    // Nothing here ties the page to --open-view: Config passes it on either way, as 0 when it is
    // not given.
    command
        .add_option("--tutorial-page", tutorialPage,
                    "with --open-view Tutorial, the page (from 0) the tutorial turns to")
        ->check(CLI::Range(0, 99))
        ->group("");
}

// Fails only when the content folder is not found. The other values are copied as parsed, and an
// empty saveDir is passed on empty.
engine::Result<GameApp::Config> GameOptions::Config() const {
    GameApp::Config config;
    ASSIGN_OR_RETURN(config.contentDir, ContentLocation::Find(contentDir));
    config.saveDir = saveDir;
    config.seed = seed;
    config.cheats = cheats;
    config.openView = openView;
    config.tutorialPage = tutorialPage;
    return engine::Result<GameApp::Config>::Success(std::move(config));
}
