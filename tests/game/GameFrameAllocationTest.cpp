#include <gtest/gtest.h>

#include <algorithm>

#include "../engine/AllocationCounter.h"
#include "../support/FullGameLoad.h"

namespace {

// The real game scene at full load (every enemy walking with its effects and health bar, kills
// sending coins to the HUD): once warmed up, frames of play allocate nothing.
TEST(GameFrameAllocationTest, AFrameOfTheGameAtFullLoadAllocatesNothing) {
    FullGameLoad game;
    ASSERT_EQ(game.Build(), "");
    int frame = 0;
    for (; frame < 240; ++frame) {
        game.Frame(frame);
    }

    const double moneyBefore = game.Money().ExactValue();
    size_t mostCoins = 0;
    long allocations = 0;
    {
        CountAllocations count;
        for (; frame < 480; ++frame) {
            game.Frame(frame);
            mostCoins = std::max(mostCoins, game.Money().ActiveCoins().size());
        }
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(game.Enemies().IdleCount(), 0);
    EXPECT_GT(mostCoins, 5u);
    EXPECT_GT(game.Money().ExactValue(), moneyBefore);
}

}  // namespace
