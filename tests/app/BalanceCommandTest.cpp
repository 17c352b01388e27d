#include <gtest/gtest.h>

#include <sstream>

#include "app/cli/BalanceCommand.h"
#include "tests/game/BalanceFixture.h"

namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome RunBalance(const std::vector<std::string>& args, const std::string& defaultContentDir) {
    std::ostringstream out;
    std::ostringstream err;
    int code = RunBalanceCommand(args, defaultContentDir, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace

TEST(BalanceCommandTest, PrintsTheReportOneLinePerLine) {
    BalanceFixture fixture("command_report");
    fixture.Write();
    Outcome outcome =
        RunBalance({"--waves", "2", "--content", fixture.Root().string()}, "/nowhere");
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.err, "");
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
    // Without --content the caller's folder is used.
    EXPECT_EQ(RunBalance({"--waves", "2"}, fixture.Root().string()).out, outcome.out);
}

TEST(BalanceCommandTest, ShippedContentReports) {
    Outcome outcome = RunBalance({"--waves", "30"}, TIERFALL_CONTENT_DIR);
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 150);
}

TEST(BalanceCommandTest, BadArgumentsAndBadFilesFailWithOneLine) {
    BalanceFixture fixture("command_faults");
    fixture.balance["cycleLength"] = 0;
    fixture.Write();
    const std::string dir = fixture.Root().string();
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"--waves", "3"},
         fixture.SettingsFile("BalanceSettings.json") +
             ": cycleLength must be between 1 and 100000, got 0"},
        {{}, "tierfall balance: --waves is required (try tierfall balance --help)"},
        {{"--waves", "0"},
         "tierfall balance: --waves must be a whole number from 1 to 10000, got \"0\""},
        {{"--waves", "3x"},
         "tierfall balance: --waves must be a whole number from 1 to 10000, got \"3x\""},
        {{"--waves"}, "tierfall balance: --waves needs a value"},
        {{"--seed", "1"},
         "tierfall balance: unknown option \"--seed\" (try tierfall balance --help)"},
    };
    for (const Case& c : cases) {
        Outcome outcome = RunBalance(c.args, dir);
        EXPECT_EQ(outcome.code, 1);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.err + "\n");
    }
}

TEST(BalanceCommandTest, HelpPrintsUsage) {
    Outcome outcome = RunBalance({"--help"}, "/nowhere");
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.out.rfind("usage: tierfall balance --waves N [--content DIR]\n", 0), 0u);
}
