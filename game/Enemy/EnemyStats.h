// What one kind of enemy is at a given wave: hit points, coins paid on death, walking speed, boss
// kind and look. BalanceSettings holds the wave-1 records; the wave loop keeps one live copy per
// kind, rescaled as the wave changes, that every active enemy of the kind shares.
#pragma once

#include <memory>

#include "game/Enemy/EnemySetup.h"

// Saved and written in content as its integer value.
enum class BossType { None = 0, Fat = 1, Cop = 2, Hazmat = 3, Tourist = 4 };

class EnemyStats {
public:
    double health = 0.0;
    double value = 0.0;
    // Path units per second.
    float speed = 0.0f;
    BossType bossType = BossType::None;
    // Shared with every record of the same look.
    std::shared_ptr<const EnemySetup> setup;

    EnemyStats() = default;
    EnemyStats(double health, double value, float speed, BossType bossType,
               std::shared_ptr<const EnemySetup> setup);

    // A copy without boss rules, for the regular enemies and the Hazmat clone.
    static EnemyStats CreateRegularStats(const EnemyStats& reference);
    static EnemyStats CreateBossStats(const EnemyStats& reference);
};
