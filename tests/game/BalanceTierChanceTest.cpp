#include <gtest/gtest.h>

#include <map>

#include "engine/core/Runtime.h"
#include "game/Tower/TierChance.h"

namespace {

std::map<int, int> Draw(const TierChance& chance, int currentTier, int wave, int chaosStart,
                        int draws) {
    std::map<int, int> tiers;
    for (int i = 0; i < draws; ++i) {
        ++tiers[chance.GetRandomTier(currentTier, wave, chaosStart)];
    }
    return tiers;
}

}  // namespace

TEST(BalanceTierChanceTest, EntriesComeIntoPlayBetweenStartAndChaos) {
    engine::Runtime runtime({.seed = 7, .echoLog = false});
    TierChance chance;
    chance.probability = {50.0f, 30.0f, 20.0f};
    chance.startAtWave = 5;
    // Up to startAtWave only offset 0.
    EXPECT_EQ(Draw(chance, 3, 5, 21, 500), (std::map<int, int>{{3, 500}}));
    // Halfway, two entries are in play: the third one's 20 % falls to offset 0.
    auto halfway = Draw(chance, 3, 13, 21, 20000);
    EXPECT_EQ(halfway.size(), 2u);
    EXPECT_NEAR(halfway[4] / 20000.0, 0.30, 0.02);
    // From the chaos start all entries are in play.
    auto chaos = Draw(chance, 3, 40, 21, 20000);
    EXPECT_NEAR(chaos[3] / 20000.0, 0.50, 0.02);
    EXPECT_NEAR(chaos[4] / 20000.0, 0.30, 0.02);
    EXPECT_NEAR(chaos[5] / 20000.0, 0.20, 0.02);
    EXPECT_FALSE(runtime.GetLog().Contains("Total Chance"));
}

TEST(BalanceTierChanceTest, WrongTotalLogsAndGivesTierOne) {
    engine::Runtime runtime({.echoLog = false});
    TierChance chance;
    chance.probability = {50.0f, 30.0f};
    EXPECT_EQ(chance.GetRandomTier(4, 30, 21), 1);
    ASSERT_EQ(runtime.GetLog().Lines().size(), 1u);
    EXPECT_EQ(runtime.GetLog().Lines()[0].text, TierChance::TotalChanceError);
    // Within a millionth of 100 counts as 100.
    chance.probability = {50.0f, 49.99995f};
    EXPECT_GE(chance.GetRandomTier(4, 30, 21), 4);
    EXPECT_EQ(runtime.GetLog().Lines().size(), 1u);
}
