// Runs the real tierfall binary as a player or a script would, and reads back what it leaves.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Holds what one call of the binary left behind. The exit code is the program's own (0, 1 or 2 in
// the tests below), or -1 when it did not exit normally, for example when a signal ended it.
struct Outcome {
    int exitCode;
    std::string out;  // standard output and error, interleaved
};

// The command line goes through the shell that popen starts, so quotes inside the arguments work
// as they would for a player: the clock tests rely on this to pass a date and a time as one value.
// It also means that a path with a space in it would be split.
Outcome RunTierfall(const std::string& arguments) {
    const std::string command = std::string(TIERFALL_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    // Reads until fread returns 0, the end of the output, before pclose is called. Closing the
    // pipe earlier could cut the program off while it is still writing.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        out.append(buffer, n);
    }
    // pclose returns a wait status, not the exit code itself. WEXITSTATUS has a meaning only when
    // WIFEXITED holds, hence the -1 otherwise, which matches no code the tests expect.
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Runs one statement on the save file the way the sqlite3 tool would.
std::string QueryStore(const fs::path& file, const std::string& sql) {
    // Each row becomes one line with its columns joined by a bar, so a row of int and 1 reads
    // "int|1". A failing statement is not reported: it only leaves the text empty or short, which
    // the caller's comparison has to catch. A statement that yields no rows, such as an insert,
    // gives an empty string.
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int columns, char** values, char**) {
                // A lambda without captures converts to the plain function pointer sqlite3_exec
                // wants, so the result string travels through the void pointer instead.
                auto& text = *static_cast<std::string*>(out);
                for (int i = 0; i < columns; ++i) {
                    text += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
                }
                text += "\n";
                // Zero tells SQLite to go on with the next row; another value would abort the
                // statement.
                return 0;
            },
            &result, nullptr);
    }
    // Called on the failed path too, because sqlite3_open normally hands back a handle even when
    // it reports an error. Closing a null handle does nothing.
    sqlite3_close(db);
    return result;
}

// Counts line ends, so a last line without its newline is not counted. Expecting 1 therefore also
// asks that the message ends its line.
int CountLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TEST(CommandsTest, FirstStartWritesTheBuildCodeAndTheSecondLeavesTheStoreAlone) {
    TempDir save;
    const fs::path store = save.Path() / "prefs.sqlite3";
    Outcome first = RunTierfall("run --seconds 1 --save-dir " + save.Path().string());
    ASSERT_EQ(first.exitCode, 0) << first.out;
    EXPECT_EQ(QueryStore(store, "select kind, value from prefs where key = 'BuildCode'"),
              "int|1\n");

    // Progress made between the starts must survive a start of the same build (by a player past
    // the first play, whose unfinished onboarding would start it over on empty data).
    QueryStore(store, "insert into prefs values ('Wave', 'int', 12), ('Onboarding', 'int', 1)");
    // Same save folder as the first start, so this one finds the stored build code. Had the start
    // reset the data, the Wave row inserted above would be gone or no longer 12.
    Outcome second = RunTierfall("run --seconds 1 --save-dir " + save.Path().string());
    ASSERT_EQ(second.exitCode, 0) << second.out;
    // (The game itself saves keys of its own, such as the balance, on its first frames.)
    EXPECT_EQ(QueryStore(store,
                         "select key, value from prefs where key in ('BuildCode', 'Wave') "
                         "order by key"),
              "BuildCode|1\nWave|12\n");
}

TEST(CommandsTest, RunWritesAReportOfFramesAndGameSeconds) {
    TempDir save;
    const fs::path report = save.Path() / "r.json";
    Outcome run = RunTierfall("run --seconds 2 --seed 7 --save-dir " + save.Path().string() +
                              " --report " + report.string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::ifstream in(report);
    // The last argument turns exceptions off: a missing or broken report gives a discarded value,
    // which the next line turns into a test failure instead of an uncaught throw.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    // Two seconds at 60 frames a second make 120 frames, exactly. The seconds are compared with a
    // small tolerance, since a sum of sixtieths need not come out at 2.0.
    EXPECT_EQ(json["frames"], 120);
    EXPECT_NEAR(json["gameSeconds"].get<double>(), 2.0, 1e-4);
    EXPECT_EQ(json["seed"], 7);
    EXPECT_EQ(json["gameSceneLoaded"], true);
}

// The bot collects the reward at its wave; with the wall clock pinned at the start, its cooldown
// end is that clock plus the run's seconds and the first cooldown, and two runs report alike.
TEST(CommandsTest, APinnedClockMakesTheRewardsCooldownPartOfTheRun) {
    std::string reports[2];
    std::string timerEnds[2];
    for (int i = 0; i < 2; ++i) {
        // A new save folder for each pass, so that the second run starts from an empty store and
        // not from the first one's progress.
        TempDir save;
        const fs::path report = save.Path() / "r.json";
        Outcome run = RunTierfall(
            "run --seconds 240 --bot --seed 5 --clock \"2026-01-01 12:00:00\""
            " --save-dir " +
            save.Path().string() + " --report " + report.string());
        ASSERT_EQ(run.exitCode, 0) << run.out;
        std::ifstream in(report);
        std::stringstream text;
        text << in.rdbuf();
        // Kept as raw text, so that the comparison below is byte for byte. Anything in the report
        // that depends on the real time or on the run itself would make the two differ.
        reports[i] = text.str();
        timerEnds[i] = QueryStore(save.Path() / "prefs.sqlite3",
                                  "SELECT value FROM prefs WHERE key = 'RewardTimerEnd'");
    }
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_EQ(timerEnds[0], timerEnds[1]);
    nlohmann::json json = nlohmann::json::parse(reports[0], nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    EXPECT_GE(json["rewardsCollected"].get<int>(), 1);
    // Collected within the run's four minutes, plus the first cooldown's five.
    EXPECT_TRUE(timerEnds[0].starts_with("01/01/2026 12:0")) << timerEnds[0];
}

TEST(CommandsTest, BadContentAndBadArgumentsStopWithOneClearLine) {
    TempDir dir;
    // Works on a copy, because the next step overwrites one of the content files.
    fs::copy(TIERFALL_CONTENT_DIR, dir.Path() / "content", fs::copy_options::recursive);
    {
        // The inner block closes the stream, so the file is complete on disk before the binary
        // reads it.
        std::ofstream game(dir.Path() / "content" / "scene" / "game.json", std::ios::trunc);
        // The text is valid JSON, so it gets past the parser, and it is the check of the field's
        // value that has to refuse the 1.
        game << R"({"managerOrder": ["LoadManager"], "LoadManager": {"resetDataOnStart": 1}})";
    }
    // The fragment is only a part of the expected line, which leaves out what varies, such as the
    // folder in front of the file's name.
    struct Case {
        std::string arguments;
        std::string fragment;
        int exitCode;
    };
    const std::string content = " --content " + (dir.Path() / "content").string();
    // Bad content ends with exit code 1, bad arguments with 2. February 30 has the right form but
    // is no real day, while the bare date lacks its time. The last case names no command, is
    // answered as play, and shows that "--seed 3" and "--seed=4" count as the same option.
    const Case cases[] = {
        {"run --seconds 1 --save-dir " + dir.Path().string() + content,
         "scene/game.json: field \"LoadManager.resetDataOnStart\" must be", 1},
        {"run", "tierfall run: --seconds is required", 2},
        {"run --seconds abc", "--seconds: must be a number of seconds", 2},
        {"run --frames 3", "unknown option \"--frames\"", 2},
        {"run --seconds 1 --clock \"2026-02-30 12:00:00\"", "--clock: must be a local time", 2},
        {"run --seconds 1 --clock 2026-01-01", "that exists, got \"2026-01-01\"", 2},
        {"dance", "unknown command \"dance\"", 2},
        {"--seed 3 --seed=4", "tierfall play: --seed is given more than once", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        Outcome outcome = RunTierfall(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(CountLines(outcome.out), 1) << outcome.out;
        EXPECT_NE(outcome.out.find(c.fragment), std::string::npos) << outcome.out;
    }
}

TEST(CommandsTest, EveryCommandExplainsItselfWithHelp) {
    // The empty command asks for the general help, which must list the commands; the others must
    // name their own options. Only the presence of each part is checked, not its order or wording.
    const struct {
        const char* command;
        std::vector<std::string> parts;
    } cases[] = {
        {"", {"Usage: tierfall", "play", "run", "screenshot", "balance", "--version"}},
        {"play", {"Usage: tierfall play", "--quit-after", "--content", "--save-dir", "--seed"}},
        {"run", {"Usage: tierfall run", "--seconds", "--report", "--bot", "--cheats"}},
        {"screenshot", {"Usage: tierfall screenshot", "--seconds", "--out", "--bot"}},
        {"balance", {"Usage: tierfall balance", "--waves", "--content"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Outcome outcome = RunTierfall(std::string(c.command) + " --help");
        EXPECT_EQ(outcome.exitCode, 0);
        for (const std::string& part : c.parts) {
            EXPECT_NE(outcome.out.find(part), std::string::npos) << part << " in " << outcome.out;
        }
        // The developer switch stays out of the help.
        EXPECT_EQ(outcome.out.find("--open-view"), std::string::npos);
    }
}

TEST(CommandsTest, VersionNamesTheBuiltVersion) {
    Outcome outcome = RunTierfall("--version");
    EXPECT_EQ(outcome.exitCode, 0);
    // The version is joined to the text as adjacent string literals, so TIERFALL_VERSION has to be
    // defined as a quoted string. The whole output is compared, newline included.
    EXPECT_EQ(outcome.out, "tierfall " TIERFALL_VERSION "\n");
}

TEST(CommandsTest, BalancePrintsFiveLinesForEveryWave) {
    Outcome outcome = RunTierfall("balance --waves 30");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.out;
    // 30 waves of five lines each make 150. The search for wave 30 then shows that the count runs
    // up to and including the wave asked for.
    EXPECT_EQ(CountLines(outcome.out), 150);
    EXPECT_NE(outcome.out.find("<size=12><b>Wave 30</b></size>"), std::string::npos);
}

TEST(CommandsTest, ScreenshotWritesAPngWithoutADisplay) {
    TempDir dir;
    const fs::path png = dir.Path() / "shot.png";
    Outcome outcome = RunTierfall("screenshot --seconds 0.5 --out " + png.string() +
                                  " --save-dir " + dir.Path().string());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.out;
    std::ifstream in(png, std::ios::binary);
    // Zero-filled, so a missing or short file fails the comparison below instead of leaving it to
    // read stray bytes.
    char magic[8] = {};
    in.read(magic, 8);
    // A PNG file starts with an eight-byte signature whose first byte is not a letter; the letters
    // PNG are bytes 1 to 3, hence the offset.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}
