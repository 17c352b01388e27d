// The command line as a script meets it: values that would run a broken game, or lose a long
// run's result at its end, are refused before anything runs, with one line and exit code 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome Tierfall(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    int code = RunCommandLine(args, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace

TEST(CommandLineTest, RefusesWhatWouldRunABrokenGameOrLoseItsResult) {
    TempDir dir;
    const std::string save = dir.Path().string();
    const std::string aFile = (dir.Path() / "file").string();
    std::ofstream(aFile) << "x";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::string seconds =
        "tierfall run: --seconds: must be a number of seconds from 0 to "
        "1000000, got ";
    const Case cases[] = {
        // Beyond the frame counter's reach these ran 0 frames and reported success.
        {{"run", "--seconds", "inf"}, seconds + "\"inf\""},
        {{"run", "--seconds", "1e20"}, seconds + "\"1e20\""},
        {{"run", "--seconds", "1e308"}, seconds + "\"1e308\""},
        {{"run", "--seconds", "nan"}, seconds + "\"nan\""},
        {{"run", "--seconds", "-1"}, seconds + "\"-1\""},
        {{"run", "--seconds", "1000000.5"}, seconds + "\"1000000.5\""},
        // An empty folder played on the player's real save.
        {{"run", "--seconds", "1", "--save-dir", ""},
         "tierfall run: --save-dir: must not be empty"},
        {{"run", "--seconds", "1", "--content="},
         "tierfall run: --content: 1 required DIR missing"},
        {{"run", "--seconds", "1", "--seed", "-1"},
         "tierfall run: --seed: must be a whole number from 0 to 18446744073709551615, got \"-1\""},
        // A result that cannot be written is known before the run, not after it.
        {{"run", "--seconds", "1", "--report", save + "/missing/r.json"},
         "tierfall run: --report: " + save + "/missing/r.json: the folder " + save +
             "/missing does not exist"},
        {{"run", "--seconds", "1", "--report", save},
         "tierfall run: --report: " + save + " is a folder"},
        {{"run", "--seconds", "1", "--report", aFile + "/r.json"},
         "tierfall run: --report: " + aFile + "/r.json: the folder " + aFile + " does not exist"},
        // Even root cannot create files in /proc: the folder exists but does not take the file.
        {{"run", "--seconds", "1", "--report", "/proc/tierfall-r.json"},
         "tierfall run: --report: /proc/tierfall-r.json: cannot be written"},
        {{"screenshot", "--seconds", "1", "--out", save + "/missing/s.png"},
         "tierfall screenshot: --out: " + save + "/missing/s.png: the folder " + save +
             "/missing does not exist"},
        {{"play", "--quit-after", "0"},
         "tierfall play: --quit-after: must be more than 0 seconds, got \"0\""},
        // A repeated option is refused rather than one of its values silently winning.
        {{"run", "--seconds", "1", "--seconds", "2"},
         "tierfall run: --seconds is given more than once"},
        {{"run", "--seconds=1", "--bot", "--bot"}, "tierfall run: --bot is given more than once"},
        {{"--seed", "1", "--seed=2"}, "tierfall play: --seed is given more than once"},
        {{"balance", "--waves", "3", "4"}, "tierfall balance: unexpected argument \"4\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Outcome outcome = Tierfall(c.args);
        EXPECT_EQ(outcome.code, kExitUsage);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err.rfind(c.err, 0), 0u) << outcome.err;
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    }
    // Nothing ran: no store was opened in the save folder, no probe file was left behind.
    EXPECT_FALSE(fs::exists(dir.Path() / "prefs.sqlite3"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(CommandLineTest, TakesOptionsWithEqualsAndWritesTheReportItChecked) {
    TempDir dir;
    const fs::path report = dir.Path() / "r.json";
    Outcome outcome = Tierfall({"run", "--seconds=0.5", "--seed=3", "--report=" + report.string(),
                           "--save-dir=" + dir.Path().string()});
    ASSERT_EQ(outcome.code, kExitDone) << outcome.err;
    EXPECT_EQ(outcome.out, "ran 30 frames, 0.50 game seconds\n");
    std::ifstream in(report);
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    EXPECT_EQ(json["seed"], 3);
    EXPECT_EQ(json["frames"], 30);
}
