/*
 * Checks how a list of enemy looks follows the current wave: Update adds looks whose unlock wave
 * has been reached and takes out those above it, and Choose draws at random from what is left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/Enemy/EnemyStats.h"
#include "game/Systems/EnemyLookList.h"

namespace {

EnemyVariation Look(int unlockWave, std::string skin) {
    EnemyVariation look;
    look.unlockWave = unlockWave;
    look.skinName = std::move(skin);
    return look;
}

// Reduces the unlocked looks to their names in list order, so a failed comparison prints readable
// text.
std::vector<std::string> Skins(const EnemyLookList& list) {
    std::vector<std::string> skins;
    for (const EnemyVariation* look : list.Unlocked()) {
        skins.push_back(look->skinName);
    }
    return skins;
}

}  // namespace

// The list follows the wave both ways and keeps the order in which the looks unlocked, not the
// designers' order.
TEST(EnemyLookListTest, LooksUnlockAndRelockWithTheWaveInUnlockOrder) {
    EnemyStats family;
    EnemyLookList list({Look(1, "a"), Look(6, "b"), Look(3, "c")}, family);
    EXPECT_EQ(list.Count(), 0) << "nothing unlocks before the first update";

    struct Step {
        int wave;
        std::vector<std::string> skins;
    };
    // Order depends on the path taken. Going 1, 3, 6 yields a, c, b, as c unlocks at 3 and b at 6.
    // Jumping from 1 to 9 unlocks both in one update, and they then enter in the order given to
    // the constructor: a, b, c.
    const std::vector<Step> steps = {
        {1, {"a"}},           {3, {"a", "c"}},
        {6, {"a", "c", "b"}}, {5, {"a", "c"}},  // a fall back below 6 takes that look out again
        {6, {"a", "c", "b"}}, {2, {"a"}},
        {1, {"a"}},           {9, {"a", "b", "c"}},
    };
    for (const Step& step : steps) {
        list.Update(step.wave);
        EXPECT_EQ(Skins(list), step.skins) << "at wave " << step.wave;
        EXPECT_EQ(list.Count(), static_cast<int>(step.skins.size()));
    }
    for (const EnemyVariation* look : list.Unlocked()) {
        EXPECT_TRUE(look->Unlocked());
        EXPECT_EQ(look->Stats(), &family) << "every look shares its family's live stats";
    }
}

TEST(EnemyLookListTest, ChoosingDrawsOnlyUnlockedLooksAndNothingFromAnEmptyList) {
    // The fixed seed makes the draws repeatable.
    engine::Runtime runtime({.seed = 3, .echoLog = false});
    EnemyStats family;
    EnemyLookList list({Look(1, "a"), Look(2, "b"), Look(10, "locked")}, family);
    EXPECT_EQ(list.Choose(), nullptr);

    list.Update(2);
    std::vector<int> seen(2, 0);
    for (int i = 0; i < 200; ++i) {
        const EnemyVariation* look = list.Choose();
        ASSERT_NE(look, nullptr);
        ASSERT_NE(look->skinName, "locked");
        ++seen[look->skinName == "a" ? 0 : 1];
    }
    // An even draw gives about 100 of each in 200, so 50 leaves a wide margin while still catching
    // a choice that favours one look.
    EXPECT_GT(seen[0], 50);
    EXPECT_GT(seen[1], 50);
}
