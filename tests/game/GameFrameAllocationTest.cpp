#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "game/Drops/DropController.h"
#include "game/Effects/BoardEffects.h"
#include "game/Tower/TowerManager.h"
#include "game/Tower/TowerShooting.h"
#include "tests/engine/AllocationCounter.h"
#include "tests/support/FullGameLoad.h"

namespace {

// Warms the game up, then plays frames counting heap allocations: there must be none, while the
// pool stays full and kills keep paying coins.
// `beforeFrame`, when given, runs before each frame, warm-up included.
void PlayAndCountAllocations(FullGameLoad& game,
                             const std::function<void(int frame)>& beforeFrame = {}) {
    int frame = 0;
    for (; frame < 240; ++frame) {
        if (beforeFrame) {
            beforeFrame(frame);
        }
        game.Frame(frame);
    }
    const double moneyBefore = game.Money().ExactValue();
    size_t mostCoins = 0;
    long allocations = 0;
    {
        CountAllocations count;
        for (; frame < 480; ++frame) {
            if (beforeFrame) {
                beforeFrame(frame);
            }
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

// The same with the board's effects going off all the time on top: merge flashes with their
// badge pops, smoke at the bin and dust under boxes, more at once than their pools hold.
TEST(GameFrameAllocationTest, AFrameWithTheBoardsEffectsPlayingAllocatesNothing) {
    FullGameLoad game;
    ASSERT_EQ(game.Build(true), "");
    const std::vector<TowerController*>& towers = game.Towers()->ActiveTowers();
    ASSERT_FALSE(towers.empty());
    auto* effects = game.Runtime().FindObject("Board Effects")->GetComponent<BoardEffects>();
    ASSERT_NE(effects, nullptr);
    PlayAndCountAllocations(game, [&](int frame) {
        if (frame % 6 != 0) {
            return;
        }
        const engine::Vector2 at{static_cast<float>(frame % 5) - 2.0f, 1.0f};
        TowerManager::OnTowersMerged.Raise(*towers[static_cast<size_t>(frame) % towers.size()]);
        TowerManager::OnTowerTrashed.Raise(at);
        Drops::DropController::OnAnyBoxLanded.Raise(at);
    });
    EXPECT_EQ(effects->Played(BoardEffects::Kind::BinPuff), 80);
    EXPECT_EQ(effects->Showing(BoardEffects::Kind::BoxDust),
              BoardEffects::kEffectsAtOnce * BoardEffects::PartsOf(BoardEffects::Kind::BoxDust));
}

}  // namespace
