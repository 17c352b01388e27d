#include <gtest/gtest.h>

#include "DropGame.h"
#include "tests/engine/AllocationCounter.h"

namespace {

// One round of a box's life for a tower box and a powerup box: both fall, land and are tapped
// open, the tower flies to its slot and is thrown away again, and both boxes wait out their
// despawn and go back to the pool.
void PlayRound(DropGame& game) {
    Drops::DropManager& drops = game.Drops();
    drops.DropTower(game.Towers().GetTierStats(1));
    drops.DropPowerup(Powerups::PowerupType::Freeze);
    ASSERT_TRUE(game.LandAndSpreadOut());
    // Opened as a confirmed tap does: the pointer's way through the event system is not the
    // boxes' work.
    for (int i = 0; i < 2; ++i) {
        drops.ActiveDrops()[static_cast<size_t>(i)]->OnClickConfirmed();
    }
    ASSERT_TRUE(game.StepUntil([&] { return drops.ActiveDrops().empty(); }));
    ASSERT_EQ(game.Towers().ActiveTowers().size(), 1u);
    game.Step(60);
    // As a drag to the bin does: the pick-up frees the slot, the release throws the tower away.
    TowerController& tower = *game.Towers().ActiveTowers().front();
    tower.Slot()->ClearTower();
    game.Towers().TrashTower(tower);
    game.Step();
}

// Dropping, falling, landing, opening and despawning boxes allocates nothing once the game
// runs, also for boxes of the pool never used before (the rounds take boxes from the idle
// queue in turn). The boxes are silent here: the audio system's own bookkeeping is not theirs.
TEST(DropFrameAllocationTest, TheLifeOfBoxesAllocatesNothingOnceWarmedUp) {
    DropGame game([](GameContent& content) {
        Drops::DropSettings& drops = content.drops;
        drops.fallingSound = drops.landingSound = drops.unboxSound = drops.disabledSound = nullptr;
    });
    game.Step();
    // The board and the physics grid pay for the most they hold on the way.
    for (int round = 0; round < 4; ++round) {
        PlayRound(game);
    }
    long allocations = 0;
    {
        CountAllocations count;
        PlayRound(game);
        PlayRound(game);
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(game.Drops().IdleCount(), game.Drops().PoolSize());
    EXPECT_EQ(game.Prefs().GetInt("DropCount", -1), 0);
}

}  // namespace
