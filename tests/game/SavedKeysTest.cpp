// Saved games already on players' disks name their values by these keys: renaming a constant
// would silently start everyone's game over, so each owner's keys are pinned here as written.
#include <gtest/gtest.h>

#include <string>

#include "game/Coins/MoneyManager.h"
#include "game/Drops/DropManager.h"
#include "game/Powerups/PowerupManager.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Systems/Onboarding/OnboardingManager.h"
#include "game/Systems/Reward/RewardController.h"
#include "game/Systems/WaveManager.h"
#include "game/Tower/TowerManager.h"

// Keys that carry a number are checked with one sample each. The number follows the name directly,
// without separator or padding, as in TowerSlot12.
TEST(SavedKeysTest, EveryOwnerNamesItsValuesAsSavedGamesDo) {
    using Drops::DropManager;
    using Powerups::PowerupManager;
    using Systems::Reward::RewardController;
    const struct {
        // Held as a std::string so that fixed keys and keys put together by a function fit the
        // same table, and so that the comparison below is by characters, not by address.
        std::string key;
        // Spelled out by hand on purpose: a value taken from the owner's constant would change
        // along with it and the test would still pass.
        const char* saved;
    } keys[] = {
        {TowerManager::CountKey, "TowerCount"},
        {TowerManager::TierKey(0), "TowerTier0"},
        {TowerManager::SlotKey(12), "TowerSlot12"},
        {TowerManager::CurrentTierKey, "CurrentTier"},
        {TowerManager::MaxUnlockedTierKey, "MaxUnlockedTier"},
        {SlotController::SaveKey(9), "Slot9"},
        {SlotManager::CurrentLockedIndexKey, "CurrentLockedIndex"},
        {SlotManager::SlotPriceKey, "SlotPrice"},
        {DropManager::CountKey, "DropCount"},
        {DropManager::TypeKey(3), "DropType3"},
        {DropManager::DataKey(3), "DropData3"},
        {PowerupManager::CountKey, "PowerupCount"},
        {PowerupManager::TypeKey(1), "PowerupType1"},
        {PowerupManager::SlotKey(1), "PowerupSlot1"},
        {PowerupManager::WaveKey, "PowerupWave"},
        {PowerupManager::FirstPowerupKey, "FirstPowerup"},
        {Coins::MoneyManager::SaveKey, "Money"},
        {WaveManager::WaveKey, "Wave"},
        {WaveManager::MaxReachedWaveKey, "MaxReachedWave"},
        {WaveManager::MaxReachedValueKey, "MaxReachedValue"},
        {OnboardingManager::SaveKey, "Onboarding"},
        {OnboardingManager::PowerupKey, "PowerupOnboarding"},
        {RewardController::ProgressKey, "RewardInProgress"},
        {RewardController::TimerKey, "RewardTimerEnd"},
        {RewardController::FirstRewardKey, "FirstRewardCollected"},
    };
    for (const auto& [key, saved] : keys) {
        // EXPECT_EQ carries on after a mismatch, so one run reports all changed keys. A new saved
        // value is covered only once it has a row in the table.
        EXPECT_EQ(key, saved);
    }
}
