#include <gtest/gtest.h>

#include <algorithm>

#include "game/Tower/TowerShooting.h"
#include "tests/engine/AllocationCounter.h"
#include "tests/support/FullGameLoad.h"

namespace {

// Warms the game up, then plays frames counting heap allocations: there must be none, while the
// pool stays full and kills keep paying coins.
void PlayAndCountAllocations(FullGameLoad& game) {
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

// The real game scene at full load (every enemy walking with its effects and health bar, kills
// sending coins to the HUD).
TEST(GameFrameAllocationTest, AFrameOfTheGameAtFullLoadAllocatesNothing) {
    FullGameLoad game;
    ASSERT_EQ(game.Build(), "");
    PlayAndCountAllocations(game);
}

// The same with a tower on every slot of the board, those on the playfield shooting, and all 100
// bullets in flight.
TEST(GameFrameAllocationTest, AFrameWithEverySlotShootingAndEveryBulletInFlightAllocatesNothing) {
    FullGameLoad game;
    ASSERT_EQ(game.Build(true), "");
    PlayAndCountAllocations(game);
    EXPECT_EQ(game.BulletsInFlight(), BulletManager::kDefaultPoolSize);
    int shooting = 0;
    for (const TowerController* tower : game.Towers()->ActiveTowers()) {
        shooting += tower->State() == TowerState::Shooting ? 1 : 0;
    }
    EXPECT_GT(shooting, 0);
}

// The same with a powerup under every playfield tower: its bullets carry the powerup, and the
// poison, freeze and area hits they bring (with the area bursts) run on top.
TEST(GameFrameAllocationTest, AFrameWithAPowerupUnderEveryPlayfieldTowerAllocatesNothing) {
    FullGameLoad game;
    ASSERT_EQ(game.Build(true, 1, true), "");
    const int poweredBefore = game.Bullets()->PoweredBullets();
    PlayAndCountAllocations(game);
    int powered = 0;
    for (const TowerController* tower : game.Towers()->ActiveTowers()) {
        powered += tower->Shooting().Powerup() != Powerups::PowerupType::None ? 1 : 0;
    }
    EXPECT_EQ(powered, 12);
    EXPECT_GT(game.Bullets()->PoweredBullets(), poweredBefore);
    EXPECT_EQ(game.BulletsInFlight(), BulletManager::kDefaultPoolSize);
}

}  // namespace
