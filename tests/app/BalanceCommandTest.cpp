/*
 * Runs the `balance` subcommand inside the test process and compares its exit code, standard
 * output and standard error with exact expectations. Most tests write a small content folder
 * through BalanceFixture, so the expected figures don't depend on the shipped balance. Each run
 * goes through RunBalance, which hands string streams to RunCommandLine and returns what they
 * caught as an Outcome.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/CommandLine.h"
#include "tests/game/BalanceFixture.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Takes the arguments by value because it puts the subcommand name in front of them; callers pass
// only what follows it, so an empty list runs a bare `balance`.
Outcome RunBalance(std::vector<std::string> args) {
    args.insert(args.begin(), "balance");
    std::ostringstream out;
    std::ostringstream err;
    int code = RunCommandLine(args, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace

TEST(BalanceCommandTest, PrintsTheReportOneLinePerLine) {
    BalanceFixture fixture("command_report");
    fixture.Write();
    Outcome outcome = RunBalance({"--waves", "2", "--content", fixture.Root().string()});
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.err, "");
    // Five lines per wave, markup tags included, compared as plain text. From wave 1 to wave 2
    // health doubles (10 to 20), while enemy value and tower price grow by half (1 to 1.5, 3 to
    // 4.5).
    EXPECT_EQ(outcome.out,
              "<size=12><b>Wave 1</b></size>\n"
              "<color=lightblue>Enemy Health: </color>10.0000\n"
              "<color=lightblue>Enemy Value: </color>1.0000\n"
              "<color=lightblue>Tower Price: </color>3.0000 (5)\n"
              "<color=lightblue>Income: </color>4\n"
              "<size=12><b>Wave 2</b></size>\n"
              "<color=lightblue>Enemy Health: </color>20.0000\n"
              "<color=lightblue>Enemy Value: </color>1.5000\n"
              "<color=lightblue>Tower Price: </color>4.5000 (5)\n"
              "<color=lightblue>Income: </color>9\n");
    // Without --content the folder named by TIERFALL_CONTENT is used.
    ScopedEnvironment content("TIERFALL_CONTENT", fixture.Root().string());
    EXPECT_EQ(RunBalance({"--waves=2"}).out, outcome.out);
}

TEST(BalanceCommandTest, ShippedContentReports) {
    // Found beside the test binary, as the game finds it beside its own.
    Outcome outcome = RunBalance({"--waves", "30"});
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    // 30 waves at five lines each make 150; counting lines rather than comparing figures lets the
    // shipped balance be retuned without touching this test.
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 150);
}

TEST(BalanceCommandTest, BadArgumentsAndBadFilesFailWithOneLine) {
    BalanceFixture fixture("command_faults");
    // One below the smallest accepted value, set before Write so that the file on disk carries it.
    fixture.balance["cycleLength"] = 0;
    fixture.Write();
    const std::string dir = fixture.Root().string();
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    };
    // Code 1 marks well-formed arguments whose content fails to load; code 2 marks faulty
    // arguments, and only those messages end with the --help hint.
    const Case cases[] = {
        {{"--waves", "3", "--content", dir},
         1,
         fixture.SettingsFile("BalanceSettings.json") +
             ": cycleLength must be between 1 and 100000, got 0"},
        {{"--waves", "3", "--content", dir + "/missing"},
         1,
         "--content " + dir + "/missing: no such folder"},
        {{}, 2, "tierfall balance: --waves is required (try tierfall balance --help)"},
        {{"--waves", "0"},
         2,
         "tierfall balance: --waves: must be a whole number from 1 to 10000, got \"0\" (try "
         "tierfall balance --help)"},
        {{"--waves", "3x"},
         2,
         "tierfall balance: --waves: must be a whole number from 1 to 10000, got \"3x\" (try "
         "tierfall balance --help)"},
        {{"--waves"},
         2,
         "tierfall balance: --waves: 1 required N missing (try tierfall balance --help)"},
        {{"--waves", "3", "--waves", "4"},
         2,
         "tierfall balance: --waves is given more than once (try tierfall balance --help)"},
        {{"--seed", "1"},
         2,
         "tierfall balance: unknown option \"--seed\" (try tierfall balance --help)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Outcome outcome = RunBalance(c.args);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.out, "");
        // The table leaves out the line end, so this equality also proves that nothing follows the
        // single line.
        EXPECT_EQ(outcome.err, c.err + "\n");
    }
}

TEST(BalanceCommandTest, HelpIsGeneratedFromTheOptions) {
    Outcome outcome = RunBalance({"--help"});
    EXPECT_EQ(outcome.code, 0);
    for (const char* part : {"Usage: tierfall balance", "--waves", "--content"}) {
        EXPECT_NE(outcome.out.find(part), std::string::npos) << outcome.out;
    }
}
