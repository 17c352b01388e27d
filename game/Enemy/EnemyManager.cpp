/*
 * Lends enemies out of a fixed ring and queues them again at its tail, so the one idle longest is
 * reused first. A spawn takes the head and activates it; the enemy's own events later bring it
 * back through DespawnEnemy. A death first enters the enemy in the dying list and pays its value,
 * and that list is what an empty ring falls back on. An enemy's active flag tells lent from idle,
 * so activation and queueing have to stay in step.
 */
#include "game/Enemy/EnemyManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/Coins/MoneyManager.h"
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyStats.h"
#include "game/Enemy/EnemyVariation.h"
#include "game/Systems/BalanceSettings.h"

EnemyManager::EnemyManager(const EnemySettings& enemySettings,
                           const BalanceSettings& balanceSettings,
                           const Powerups::PowerupSettings& powerupSettings,
                           const SoundLibrary& sounds, EnemyTemplate enemyTemplate)
    : enemySettings_(enemySettings),
      balanceSettings_(balanceSettings),
      powerupSettings_(powerupSettings),
      sounds_(sounds),
      enemyTemplate_(std::move(enemyTemplate)) {}

// Clears the instance only while it is still this one, so destroying an old manager leaves a newer
// one published.
EnemyManager::~EnemyManager() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void EnemyManager::Initialize() {
    instance_ = this;
    CreatePool();
    enemyDeath_ = EnemyController::OnEnemyDeath.Subscribe(
        [this](EnemyController& enemy) { CollectEnemyValue(enemy); });
    pathEndReached_ = EnemyController::OnPathEndReached.Subscribe(
        [this](EnemyController& enemy) { DespawnEnemy(enemy); });
    deathAnimationFinished_ = EnemyController::OnDeathAnimationFinished.Subscribe(
        [this](EnemyController& enemy) { DespawnEnemy(enemy); });
}

void EnemyManager::CreatePool() {
    // At least one enemy, since the ring's index arithmetic takes a remainder by the pool's size.
    const int size = std::max(balanceSettings_.GetEnemyPoolCount(), 1);
    const auto count = static_cast<size_t>(size);
    enemyDict_.clear();
    enemyDict_.reserve(count);
    enemies_.clear();
    enemies_.reserve(count);
    pool_.assign(count, nullptr);
    poolHead_ = 0;
    poolCount_ = 0;
    dying_.clear();
    dying_.reserve(count);
    for (int i = 0; i < size; ++i) {
        EnemyController& enemy = enemyTemplate_(Object());
        enemy.Object().SetName("Enemy (" + std::to_string(i) + ")");
        enemy.Initialize(enemySettings_, powerupSettings_, sounds_);
        enemyDict_.emplace(&enemy.Object(), &enemy);
        enemies_.push_back(&enemy);
        pool_[static_cast<size_t>(i)] = &enemy;
        ++poolCount_;
        // Deactivated directly because the enemy is queued already; DespawnEnemy would queue an
        // active one a second time.
        enemy.Deactivate();
    }
}

EnemyController* EnemyManager::SpawnEnemy(const EnemyStats& stats, float distance,
                                          int currentWave) {
    EnemyController* enemy = TakeFromPool();
    if (enemy != nullptr) {
        enemy->Activate(stats, distance, currentWave, balanceSettings_.chaosFullAtWave);
    }
    return enemy;
}

EnemyController* EnemyManager::SpawnEnemy(const EnemyVariation& variation, float distance,
                                          int currentWave) {
    // Checked before an enemy is taken: one taken but never activated would stay inactive, and
    // DespawnEnemy would refuse to queue it again.
    if (variation.Stats() == nullptr) {
        engine::Runtime::Current().GetLog().Error("EnemyManager: the variation \"" +
                                                  variation.skinName +
                                                  "\" has no stats; the spawn is skipped");
        return nullptr;
    }
    EnemyController* enemy = TakeFromPool();
    if (enemy != nullptr) {
        enemy->Activate(variation, distance, currentWave, balanceSettings_.chaosFullAtWave);
    }
    return enemy;
}

EnemyController* EnemyManager::TakeFromPool() {
    if (poolCount_ == 0) {
        if (dying_.empty()) {
            engine::Runtime::Current().GetLog().Error("EnemyManager: all " +
                                                      std::to_string(enemies_.size()) +
                                                      " enemies are alive; the spawn is skipped");
            return nullptr;
        }
        // Its death was counted already; only the end of its fade is lost.
        DespawnEnemy(*dying_.front());
    }
    // After a fading enemy was cut short the ring holds just that one, and it sits at the head:
    // with a count of 0 the tail slot is the head slot.
    EnemyController* enemy = pool_[static_cast<size_t>(poolHead_)];
    poolHead_ = (poolHead_ + 1) % static_cast<int>(pool_.size());
    --poolCount_;
    return enemy;
}

void EnemyManager::DespawnEnemy(EnemyController& enemy) {
    // Lent enemies are active, idle ones inactive: an inactive one is in the queue already.
    if (!enemy.Object().ActiveSelf()) {
        return;
    }
    // An enemy that reached the path's end alive is not in the list, and then this changes
    // nothing.
    ForgetDying(enemy);
    enemy.Deactivate();
    // The first free slot after the idle ones, wrapping round: with 5 slots, head 3 and 4 idle, (3
    // + 4) % 5 gives slot 2.
    const int tail = (poolHead_ + poolCount_) % static_cast<int>(pool_.size());
    pool_[static_cast<size_t>(tail)] = &enemy;
    ++poolCount_;
}

EnemyController* EnemyManager::GetController(const engine::SceneObject& object) const {
    auto it = enemyDict_.find(&object);
    return it != enemyDict_.end() ? it->second : nullptr;
}

void EnemyManager::CollectEnemyValue(EnemyController& enemy) {
    // Listed before the money check, so a dead enemy can be reused early even when there is no
    // money manager to pay.
    dying_.push_back(&enemy);
    Coins::MoneyManager* money = Coins::MoneyManager::Instance();
    if (money == nullptr) {
        return;
    }
    const EnemyStats& stats = *enemy.Stats();
    if (stats.bossType != BossType::None) {
        money->AddValueFromBoss(stats.value, enemy.HitPoint().XY());
    } else {
        money->AddValueFromEnemy(stats.value, enemy.HitPoint().XY());
    }
}

// Erasing in place keeps the order of deaths, which TakeFromPool relies on when it takes the front
// as the oldest.
void EnemyManager::ForgetDying(EnemyController& enemy) {
    auto it = std::find(dying_.begin(), dying_.end(), &enemy);
    if (it != dying_.end()) {
        dying_.erase(it);
    }
}

// None and Deflect are left uncounted, and the totals only ever grow.
void EnemyManager::CountEffectHit(Powerups::PowerupType effect) {
    switch (effect) {
        case Powerups::PowerupType::Poison:
            ++effectHits_.poison;
            break;
        case Powerups::PowerupType::Freeze:
            ++effectHits_.freeze;
            break;
        case Powerups::PowerupType::AreaDamage:
            ++effectHits_.areaDamage;
            break;
        case Powerups::PowerupType::None:
        case Powerups::PowerupType::Deflect:
            break;
    }
}
