/*
 * Checks the balance report, a list of text lines giving health, value, tower price and income
 * wave by wave. Settings loaded from a BalanceFixture go into a BalanceTester, whose targetWave
 * sets how far the report runs. BuildInfo returns the lines and PrintInfo sends the same lines to
 * the runtime's log, so both are held against one expected list.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/Systems/BalanceTester.h"
#include "tests/game/BalanceFixture.h"

namespace {

// Health doubles and value grows by half per wave; cycles of 2, chaos from wave 3.
const std::vector<std::string> kFourWaves = {
    "<size=12><b>Wave 1</b></size>",
    "<color=lightblue>Enemy Health: </color>10.0000",
    "<color=lightblue>Enemy Value: </color>1.0000",
    "<color=lightblue>Tower Price: </color>3.0000 (5)",
    "<color=lightblue>Income: </color>4",
    "<size=12><b>Wave 2</b></size>",
    "<color=lightblue>Enemy Health: </color>20.0000",
    "<color=lightblue>Enemy Value: </color>1.5000",
    "<color=lightblue>Tower Price: </color>4.5000 (5)",
    "<color=lightblue>Income: </color>9",
    "<size=12><b>Wave 3</b></size>",
    "<color=lightblue>Enemy Health: </color>40.0000",
    "<color=lightblue>Enemy Value: </color>2.2500",
    "<color=lightblue>Tower Price: </color>6.7500 (5)",
    "<color=lightblue>Income: </color>22.5",
    "<size=12><b>Wave 4</b></size>",
    "<color=lightblue>Enemy Health: </color>80.0000",
    "<color=lightblue>Enemy Value: </color>3.3750",
    "<color=lightblue>Tower Price: </color>10.1250 (10)",
    "<color=lightblue>Income: </color>40.5",
};

}  // namespace

TEST(BalanceTesterTest, ReportsEveryWaveUpToTheTarget) {
    BalanceFixture fixture("tester_report");
    fixture.Write();
    auto balance = BalanceSettings::Load(fixture.Root());
    ASSERT_TRUE(balance.Ok()) << balance.Error();
    BalanceTester tester(balance.Value());
    tester.targetWave = 4;
    EXPECT_EQ(tester.BuildInfo(), kFourWaves);

    // The target is 4 here, so reaching 2 after one increase shows that the reset went back to 1.
    tester.ResetWave();
    tester.IncreaseWave();
    EXPECT_EQ(tester.targetWave, 2);
    // A wave takes five lines, so two waves are the first ten.
    EXPECT_EQ(tester.BuildInfo(),
              std::vector<std::string>(kFourWaves.begin(), kFourWaves.begin() + 10));
}

TEST(BalanceTesterTest, PrintInfoWritesTheLinesToTheLog) {
    engine::Runtime runtime({.echoLog = false});
    BalanceFixture fixture("tester_log");
    fixture.Write();
    auto balance = BalanceSettings::Load(fixture.Root());
    ASSERT_TRUE(balance.Ok()) << balance.Error();
    BalanceTester tester(balance.Value());
    tester.targetWave = 4;
    tester.PrintInfo();
    std::vector<std::string> logged;
    for (const auto& line : runtime.GetLog().Lines()) {
        EXPECT_EQ(line.level, engine::Log::Level::Info);
        logged.push_back(line.text);
    }
    // The whole log is compared, so a line logged by the load would fail the test as well.
    EXPECT_EQ(logged, kFourWaves);
}
