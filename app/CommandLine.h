// Parses the command line of `tierfall`: a command (play, run, screenshot, balance) followed by
// --options. Each command says which options it takes; anything else is an error with one line.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    std::string command = "play";
    std::string contentDir;
    std::string saveDir;
    std::string reportPath;
    std::string outPath;
    // Developer switch, left out of the usage: a view to open once the game shows (screenshots).
    std::string openView;
    uint64_t seed = 1;
    double seconds = 0.0;
    double quitAfter = 0.0;
    int waves = 0;
    bool cheats = false;
    // run and screenshot: the playing bot plays the game.
    bool bot = false;
    // run and screenshot: where the local wall clock starts (--clock "YYYY-MM-DD HH:MM:SS"); it
    // then advances with the run's real-time seconds, so a seed and a clock give one run. None:
    // the real clock.
    std::optional<std::chrono::system_clock::time_point> clock;
    // play: frame figures in the window's corner, and each second's also into statsLog.
    bool stats = false;
    std::string statsLog;
    bool help = false;
    bool commandGiven = false;
    // Options given explicitly, so commands can insist on the ones they need.
    bool hasSeconds = false;
    bool hasWaves = false;
    // The raw arguments after the command, for commands that parse their own.
    std::vector<std::string> rest;
};

struct ParseResult {
    std::optional<CommandLine> line;
    std::string error;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText(const std::string& command);
