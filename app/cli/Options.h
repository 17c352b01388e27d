// The options that several commands share, each declared here once, with the checks that keep a
// bad value from starting a run: a command adds the ones it takes in its Declare.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/GameApp.h"
#include "engine/core/Result.h"

namespace CLI {
class App;
class Option;
class Validator;
}  // namespace CLI

namespace options {

// The longest run that --seconds and --quit-after accept: about eleven and a half days, sixty
// million frames at the fixed step, well inside what the frame counter holds.
inline constexpr double kMostSeconds = 1'000'000.0;

// --content DIR: the designer data (found beside the binary when not given).
void Content(CLI::App& command, std::string& folder);
// --save-dir DIR: the saved progress folder (the player's data folder when not given).
void SaveDir(CLI::App& command, std::string& folder);
// --seconds S, from 0 to kMostSeconds of real time.
void Seconds(CLI::App& command, double& seconds, const std::string& what);
// A file the command writes at the end (--report, --out): checked for writing before anything
// runs, so a long run never ends in a place that cannot take its result.
CLI::Option* OutputFile(CLI::App& command, const std::string& name, std::string& path,
                        const std::string& what);
// --seed N, a whole number from 0 to the largest 64-bit one.
void Seed(CLI::App& command, uint64_t& seed, const std::string& what);
// --bot: the playing bot plays the game.
void Bot(CLI::App& command, bool& bot);
// --clock "YYYY-MM-DD HH:MM:SS": where the local wall clock starts; it then advances with the
// run's real-time seconds, so a seed and a clock give one run. None: the real clock.
void Clock(CLI::App& command, std::optional<std::chrono::system_clock::time_point>& clock);
// A time of the local wall clock; a date that does not exist (the 30th of February) is refused
// rather than carried into the next month.
engine::Result<std::chrono::system_clock::time_point> ParseClock(const std::string& text);

// A CLI11 check of an option's text: the failure's line is what the player is told, after the
// option's name.
CLI::Validator Check(engine::Result<void> (*check)(const std::string&));

// Whether `path` can be written: its folder exists and takes the file, and it is not a folder.
// A file that did not exist is created to try and removed again.
engine::Result<void> CheckWritable(const std::filesystem::path& path);
// A number of seconds from 0 to kMostSeconds ("inf", "nan" and "1e20" are not).
engine::Result<double> ParseSeconds(const std::string& text);
// A whole number from `least` to `most` ("3x" is not).
engine::Result<int> ParseWholeNumber(const std::string& text, int least, int most);

}  // namespace options

// What every game-running command takes: the content, the save folder, the seed, the cheats and
// the developer's view to open.
struct GameOptions {
    std::string contentDir;
    std::string saveDir;
    uint64_t seed = 1;
    bool cheats = false;
    // Developer switch, left out of the help: a view to open once the game shows (screenshots).
    std::string openView;
    int tutorialPage = 0;

    void Declare(CLI::App& command);
    // The app's configuration, with the content found where the options or the binary say.
    engine::Result<GameApp::Config> Config() const;
};
