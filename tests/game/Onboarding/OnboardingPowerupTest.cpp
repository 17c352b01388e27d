// The powerup onboarding: the first powerup of the game pauses it until the player has opened
// the box and put the powerup under the merged tower, and a restart before the powerup has
// reached its slot runs it again.
#include <gtest/gtest.h>

#include "game/Drops/DropType.h"
#include "game/Tower/TowerManager.h"
#include "tests/game/Onboarding/OnboardingGame.h"
#include "tests/support/TempDir.h"

namespace {

using Gesture = OnboardingPointer::Gesture;

constexpr int kTargetSlot = 6;
constexpr int kPowerupSlot = 0;

// A player past the first play, with the merged tower on the target slot and coins to spare, at
// the start of the wave that brings the first powerup.
void SaveBeforeTheFirstPowerup(engine::PreferenceStore& prefs) {
    prefs.SetInt("BuildCode", 1);
    prefs.SetInt(OnboardingManager::SaveKey, 1);
    prefs.SetInt("Wave", 4);
    prefs.SetInt("MaxReachedWave", 4);
    prefs.SetInt(TowerManager::CountKey, 1);
    prefs.SetInt(TowerManager::TierKey(0), 2);
    prefs.SetInt(TowerManager::SlotKey(0), kTargetSlot);
    prefs.SetString("Money", "1000");
}

bool Paused(OnboardingGame& game) {
    return game.Runtime().GetTime().TimeScale() == 0.0f;
}

Drops::DropController* BoxOf(OnboardingGame& game, Drops::DropType type) {
    for (Drops::DropController* drop : game.Drops().ActiveDrops()) {
        if (drop->Type() == type && drop->IsClickable()) {
            return drop;
        }
    }
    return nullptr;
}

TEST(OnboardingPowerupTest, TheFirstPowerupPausesTheGameUntilItStandsUnderTheTower) {
    TempDir dir;
    OnboardingGame game(OnboardingGame::LoadContent(), dir.Path() / "prefs.sqlite3",
                        SaveBeforeTheFirstPowerup);
    OnboardingManager& onboarding = game.Onboarding();
    ASSERT_TRUE(game.StepUntil([&] { return onboarding.PowerupStep() >= 1; }, 30.0f));
    EXPECT_TRUE(OnboardingManager::IsActive());
    EXPECT_FALSE(game.BuyButton().Button().IsInteractable());

    ASSERT_TRUE(game.StepUntil([&] { return onboarding.PowerupStep() >= 3; }, 30.0f));
    EXPECT_TRUE(Paused(game));
    Drops::DropController* powerupBox = BoxOf(game, Drops::DropType::Powerup);
    ASSERT_NE(powerupBox, nullptr);
    EXPECT_EQ(game.Pointer().CurrentGesture(), Gesture::Drop);
    EXPECT_EQ(game.Pointer().TargetDrop(), &powerupBox->GetTransform());

    // A tower box that comes meanwhile cannot be opened until the end.
    game.Towers().BuyTower();
    Drops::DropController* towerBox = BoxOf(game, Drops::DropType::Tower);
    ASSERT_NE(towerBox, nullptr);
    EXPECT_FALSE(towerBox->IsInteractable());
    game.TapBox(*towerBox);
    EXPECT_EQ(game.Towers().ActiveTowers().size(), 1u);

    game.TapBox(*powerupBox);
    EXPECT_EQ(onboarding.PowerupStep(), 4);
    EXPECT_EQ(game.Prefs().GetInt(OnboardingManager::PowerupKey), 0);
    ASSERT_TRUE(game.StepUntil([&] { return onboarding.PowerupStep() >= 5; }, 10.0f));
    EXPECT_EQ(game.Prefs().GetInt(OnboardingManager::PowerupKey), 1);
    ASSERT_TRUE(game.StepUntilGesture(Gesture::Drag));
    EXPECT_TRUE(Paused(game));

    // Only the move under the tower goes on.
    game.Drag(kPowerupSlot, kTargetSlot);
    ASSERT_GE(onboarding.PowerupStep(), 6);
    EXPECT_NE(game.Slot(kTargetSlot).Powerup(), nullptr);
    EXPECT_TRUE(Paused(game));
    EXPECT_FALSE(towerBox->IsInteractable());

    ASSERT_TRUE(game.StepUntil([&] { return onboarding.PowerupStep() >= 8; }, 15.0f));
    EXPECT_FALSE(OnboardingManager::IsActive());
    EXPECT_FALSE(Paused(game));
    EXPECT_TRUE(towerBox->IsInteractable());
    EXPECT_TRUE(game.BuyButton().Button().IsInteractable());
    // It stood still in the air while the game was paused; landed, it opens.
    ASSERT_TRUE(game.StepUntil([&] { return !towerBox->IsFalling(); }, 10.0f));
    game.TapBox(*towerBox);
    EXPECT_EQ(game.Towers().ActiveTowers().size(), 2u) << "the tower box opens now";
}

TEST(OnboardingPowerupTest, ARestartBeforeThePowerupReachedItsSlotRunsItAgain) {
    TempDir dir;
    const auto save = dir.Path() / "prefs.sqlite3";
    {
        OnboardingGame game(OnboardingGame::LoadContent(), save, SaveBeforeTheFirstPowerup);
        ASSERT_TRUE(game.StepUntil([&] { return game.Onboarding().PowerupStep() >= 3; }, 30.0f));
        EXPECT_EQ(game.Prefs().GetInt(OnboardingManager::PowerupKey), 0);
    }
    OnboardingGame again(OnboardingGame::LoadContent(), save);
    ASSERT_TRUE(again.StepUntil([&] { return again.Onboarding().PowerupStep() >= 3; }, 30.0f));
    EXPECT_TRUE(Paused(again));
    EXPECT_EQ(again.Pointer().CurrentGesture(), Gesture::Drop);
}

}  // namespace
