// Every economy and difficulty number of the game and the formulas over them: cycles of waves,
// enemy counts, lose decrements, enemy stat growth, tower tiers and prices. One shared settings
// asset (content/settings/BalanceSettings.json) read by the wave loop, the enemy pool, the tower
// roster, the board and money; it does not change during play.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector.h"
#include "game/Enemy/EnemyStats.h"
#include "game/Enemy/EnemyVariation.h"
#include "game/Tower/TierChance.h"

class BalanceSettings {
public:
    // Where a wave stands in its cycle of `cycleLength` waves.
    struct CycleValues {
        int cycle = 0;
        int cycleStart = 1;
        int cycleEnd = 1;
        // 0 at the first wave of the cycle, 1 at its last.
        float progress = 0.0f;
    };

    int normalLoseFrom = 0;
    int normalLoseTo = 0;
    int bossLoseFrom = 0;
    int bossLoseTo = 0;
    int loseLerpTargetWave = 0;
    double startMoney = 0.0;
    // 1 rather than 0 before loading, so that cycle values never divide by zero.
    int cycleLength = 1;
    int chaosFullAtWave = 0;
    int startEnemyCountFrom = 0;
    int startEnemyCountTo = 0;
    int chaosEnemyCountFrom = 0;
    int chaosEnemyCountTo = 0;
    // The boss's place in the spawn order as fractions of the wave's count (x earliest, y latest).
    engine::Vector2 bossSpawnMargin;
    engine::Curve healthMultiplier;
    engine::Curve valueMultiplier;
    double slotBasePrice = 0.0;
    engine::Curve slotPriceMultiplier;
    float baseDamage = 25.0f;
    float damageMultiplier = 1.25f;
    float towerPriceRatio = 3.0f;
    int tierStep = 0;
    TierChance tierChance;
    float baseTimeLength = 1.0f;
    float timeLengthStep = 0.02f;
    float minimumTimeLength = 0.0f;
    EnemyStats basicEnemyStats;
    std::vector<EnemyVariation> basicEnemyList;
    EnemyStats smallEnemyStats;
    // Percent.
    float smallSpawnChance = 0.0f;
    std::vector<EnemyVariation> smallEnemyList;
    // In the order in which the cycles bring them.
    std::vector<EnemyStats> bossList;
    EnemyStats hazmatCloneStats;

    // Enough pooled enemies for the largest wave, with room for boss clones and children.
    int GetEnemyPoolCount() const;
    float GetEnemyHealthMultiplier(int wave) const;
    float GetEnemyValueMultiplier(int wave) const;
    float GetSlotPriceMultiplier(int index) const;
    // Regular enemies of a wave (the boss comes on top): steady growth before chaosFullAtWave,
    // then rising with `progress` through each cycle.
    int CalculateEnemyCount(int wave, float progress) const;
    // How many waves a failure at `wave` sets the player back.
    int GetLoseDecrement(int wave, bool isBoss) const;

    CycleValues GetCycleValues(int wave) const;
    // Health and value of `base` (a wave-1 record) at `wave`: multiplied by both curves at every
    // wave from 2 on, in that order, so that the result equals stepping up one wave at a time.
    void ScaleStatsToWave(EnemyStats& stats, const EnemyStats& base, int wave) const;
    // One step up: `stats` were at wave - 1 and become those of `wave`.
    void IncreaseStatsToWave(EnemyStats& stats, int wave) const;
    // A multiple of five that follows the basic enemy's value at the highest wave reached.
    double GetTowerPrice(double maxReachedValue) const;
    // The tier of bought towers once `maxUnlockedTier` is the highest tier made.
    int GetBoughtTier(int maxUnlockedTier) const;
    double GetNextTierDamage(double damage) const;
    float GetNextTierTimeLength(float timeLength) const;

    // Reads settings/BalanceSettings.json under `contentDirectory` and the files it names (its
    // TierChance and the enemy setups), all from the same settings folder.
    static engine::Result<BalanceSettings> Load(
        const std::filesystem::path& contentDirectory);
};
