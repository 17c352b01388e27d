#include <gtest/gtest.h>

#include <string>

#include "DropGame.h"
#include "game/Drops/DropManager.h"
#include "game/Powerups/PowerupController.h"
#include "game/Powerups/PowerupManager.h"
#include "tests/engine/AllocationCounter.h"

namespace {

constexpr int kRounds = 6;

// One round of a box's life for a tower box and a powerup box: both fall, land and are tapped
// open, the tower flies to its slot and is thrown away again, the powerup flies to the panel,
// and both boxes wait out their despawn and go back to the pool. A warm-up round then moves its
// powerup on to a ground slot, so the panel keeps room for the counted rounds' powerups.
void PlayRound(DropGame& game, bool warmUp) {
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
    if (!warmUp) {
        game.Step();
        return;
    }
    // As a drag onto the playfield does.
    Powerups::PowerupController& powerup =
        *Powerups::PowerupManager::Instance()->ActivePowerups().back();
    SlotController* ground = nullptr;
    for (SlotController* slot : game.Slots().ActiveSlots()) {
        if (ground == nullptr && slot->Type() == SlotType::Sprite2D && slot->Powerup() == nullptr) {
            ground = slot;
        }
    }
    ASSERT_NE(ground, nullptr);
    powerup.Slot()->ClearPowerup();
    ground->SetPowerup(&powerup);
    powerup.SetSlot(ground);
    game.Step();
}

// Dropping, falling, landing, opening and despawning boxes allocates nothing once the game
// runs, also for boxes and a powerup of the pools never used before (the rounds take them from
// the idle queues in turn). The boxes are silent here: the audio system's own bookkeeping is not
// theirs.
TEST(DropFrameAllocationTest, TheLifeOfBoxesAllocatesNothingOnceWarmedUp) {
    DropGame game([](GameContent& content) {
        // A powerup for every round, each of the pool's objects taken in turn.
        content.powerupBalance.powerupList.assign(kRounds, {1, Powerups::PowerupType::Freeze});
        content.slotSettings.unlockAllSlots = true;
        Drops::DropSettings& drops = content.drops;
        drops.fallingSound = drops.landingSound = drops.unboxSound = drops.disabledSound = nullptr;
    });
    game.Step();
    // The board and the physics grid pay for the most they hold on the way.
    for (int round = 0; round < kRounds - 1; ++round) {
        PlayRound(game, true);
    }
    // The store makes room for a key the first time it is written; the counted rounds save
    // powerup entries that the warm-up never reached, so their keys are made here, as an
    // earlier game with more powerups would have left them.
    for (int i = 0; i < kRounds; ++i) {
        game.Prefs().SetInt(Powerups::PowerupManager::TypeKey(i), 0);
        game.Prefs().SetInt(Powerups::PowerupManager::SlotKey(i), 0);
    }
    long allocations = 0;
    {
        CountAllocations count;
        PlayRound(game, false);
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(game.Drops().IdleCount(), game.Drops().PoolSize());
    EXPECT_EQ(game.Prefs().GetInt(Drops::DropManager::CountKey, -1), 0);
}

}  // namespace
