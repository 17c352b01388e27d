/*
 * Builds stats records from a reference; the numbers are copied, while the setup stays shared
 * through its pointer.
 */
#include "game/Enemy/EnemyStats.h"

EnemyStats::EnemyStats(double health_, double value_, float speed_, BossType bossType_,
                       std::shared_ptr<const EnemySetup> setup_)
    : health(health_),
      value(value_),
      speed(speed_),
      bossType(bossType_),
      setup(std::move(setup_)) {}

EnemyStats EnemyStats::CreateRegularStats(const EnemyStats& reference) {
    // Drops the reference's boss kind: a Hazmat record yields one with BossType::None and
    // otherwise equal fields.
    return EnemyStats(reference.health, reference.value, reference.speed, BossType::None,
                      reference.setup);
}

EnemyStats EnemyStats::CreateBossStats(const EnemyStats& reference) {
    return EnemyStats(reference.health, reference.value, reference.speed, reference.bossType,
                      reference.setup);
}
