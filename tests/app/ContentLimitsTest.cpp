// Absurd designer numbers stop the real binary at start with the one line that names the file,
// the field, the value and its range, instead of exhausting memory or time in play.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

struct Outcome {
    int exitCode;
    std::string out;
};

// Standard error is folded into the same pipe. The test below compares the whole text, so one
// extra line on either stream makes it fail.
Outcome RunTierfall(const std::string& arguments) {
    const std::string command = std::string(TIERFALL_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        out.append(buffer, n);
    }
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The last two arguments let the parser throw on malformed text and skip comments, so content
// files may carry comments here. A parse error ends the test with the exception.
Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str(), nullptr, true, true);
}

}  // namespace

TEST(ContentLimitsTest, AbsurdNumbersStopTheStartWithOneLine) {
    // One case changes a single value: spoil edits the parsed file in memory, and line is the
    // expected message after the file's path and a colon.
    struct Case {
        std::string file;
        std::function<void(Json&)> spoil;
        std::string line;
    };
    // The messages show the value as the game holds it, not always as written. 2147483647 comes
    // back as 2147483648, the nearest number a float can hold, and 1e9 as 1e+09. Ranges differ in
    // their lower end too: a count of children may be 0, a pool size may not.
    const Case cases[] = {
        {"settings/AudioSettings.json", [](Json& j) { j["soundPlayerPoolSize"] = 1000000000; },
         "soundPlayerPoolSize must be between 1 and 128, got 1000000000"},
        {"settings/MoneySettings.json", [](Json& j) { j["poolSize"] = 1000000000; },
         "poolSize must be between 1 and 1000, got 1000000000"},
        {"settings/BalanceSettings.json", [](Json& j) { j["chaosEnemyCountTo"] = 1000000000; },
         "chaosEnemyCountTo must be between 1 and 500, got 1000000000"},
        {"settings/EnemyAnimationSettings.json",
         [](Json& j) { j["animationSpeedCoefficient"] = 2147483647; },
         "animationSpeedCoefficient must be between -10 and 10, got 2147483648"},
        {"scene/board.json",
         [](Json& j) {
             // Repeats a valid slot 12000 times, so each entry is well formed and the number of
             // entries is what the message has to complain about.
             Json slots = Json::array();
             for (int i = 0; i < 12000; ++i) {
                 slots.push_back(j["groundSlots"][0]);
             }
             j["groundSlots"] = slots;
         },
         "groundSlots must have between 1 and 100 entries, got 12000"},
        {"settings/EnemySettings.json", [](Json& j) { j["touristChildCount"] = 1000000000; },
         "touristChildCount must be between 0 and 50, got 1000000000"},
        {"settings/WaveStarterSettings.json",
         [](Json& j) {
             // Writes the pair as x and y. The 1 in x passes and only y is out of range, so the
             // message must name coinCount.y and not the field as a whole.
             j["coinCount"] = {1, 1e9};
         },
         "coinCount.y must be between 0 and 200, got 1e+09"},
        {"settings/Bullets.json", [](Json& j) { j["bullets"][0]["speed"] = 1e30; },
         "bullets[0].speed must be between 0 and 1000, got 1e+30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Every case gets a fresh copy of the content, so the faults do not add up and the message
        // can only come from this case's file.
        TempDir dir;
        const fs::path content = dir.Path() / "content";
        fs::copy(TIERFALL_CONTENT_DIR, content, fs::copy_options::recursive);
        Json json = ReadJson(content / c.file);
        c.spoil(json);
        // The stream is a temporary that is closed at the end of this statement, so the spoiled
        // file is fully written before the binary starts.
        std::ofstream(content / c.file, std::ios::trunc) << json.dump(1);
        const Outcome outcome = RunTierfall("run --seconds 1 --save-dir " + dir.Path().string() +
                                            " --content " + content.string());
        EXPECT_EQ(outcome.exitCode, 1);
        // Equality rather than a search: the full path, the message and one newline must be all
        // that is printed.
        EXPECT_EQ(outcome.out, (content / c.file).string() + ": " + c.line + "\n");
    }
}
