#include "game/Enemy/EnemyEffector.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyManager.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Enemy/EnemySettings.h"

namespace {

// Room for every enemy an area hit can reach in a crowded wave, so the query does not grow the
// buffer during play.
constexpr size_t kAreaResultCapacity = 64;

}  // namespace

using Powerups::PowerupType;

void EnemyEffector::Initialize(EnemyController& controller, const EnemySettings& enemySettings,
                               const Powerups::PowerupSettings& powerupSettings) {
    controller_ = &controller;
    enemySettings_ = &enemySettings;
    powerupSettings_ = &powerupSettings;
    areaResults_.clear();
    areaResults_.reserve(kAreaResultCapacity);
}

void EnemyEffector::Activate() {
    hasFreeze_ = false;
    freezeTimer_ = 0.0f;
    freezeRate_ = 0.0f;
    hasPoison_ = false;
    poisonTimer_ = 0.0f;
    poisonRate_ = 0.0f;
    poisonDamage_ = 0.0;
    speedApplied_ = false;
    speedCooldown_ = false;
    speedTimer_ = 0.0f;
}

void EnemyEffector::SetEffect(PowerupType effect, double bulletDamage, bool canTakeDamage) {
    switch (effect) {
        case PowerupType::Poison:
            if (!canTakeDamage) {
                return;
            }
            // An active poison keeps its tick phase; a new one ticks one rate after the hit.
            if (!hasPoison_) {
                poisonRate_ = powerupSettings_->poisonRate;
            }
            poisonTimer_ = powerupSettings_->poisonDuration;
            hasPoison_ = true;
            // The latest poisoned hit sets the tick damage.
            poisonDamage_ = powerupSettings_->poisonMultiplier * bulletDamage;
            return;
        case PowerupType::Freeze:
            if (!canTakeDamage) {
                return;
            }
            // One multiplier per frozen enemy: a second freeze only restarts the timer.
            if (!hasFreeze_) {
                freezeRate_ = powerupSettings_->freezeAnimationRate;
                controller_->Movement().AddEffector(powerupSettings_->freezeMultiplier);
            }
            freezeTimer_ = powerupSettings_->freezeDuration;
            hasFreeze_ = true;
            return;
        case PowerupType::AreaDamage:
            ApplyAreaDamage(powerupSettings_->damageMultiplier * bulletDamage);
            return;
        case PowerupType::None:
        case PowerupType::Deflect:
            return;
    }
}

void EnemyEffector::SetEffect(BossType bossType) {
    if (bossType != BossType::Fat || speedApplied_ || speedCooldown_) {
        return;
    }
    speedApplied_ = true;
    speedCooldown_ = false;
    speedTimer_ = enemySettings_->fatSpeedDuration;
    controller_->Movement().AddEffector(enemySettings_->fatSpeedBuff);
}

void EnemyEffector::DisableEffects() {
    hasFreeze_ = false;
    hasPoison_ = false;
}

void EnemyEffector::UpdateEffector() {
    const float dt = engine::Runtime::Current().GetTime().DeltaTime();
    UpdateFreeze(dt);
    UpdatePoison(dt);
    UpdateSpeedBuff(dt);
}

// One pulse and one tick per frame at most: after each the rate is raised by one period, so
// after a long frame the next one follows on the next frame.
void EnemyEffector::UpdateFreeze(float dt) {
    if (!hasFreeze_) {
        return;
    }
    freezeRate_ -= dt;
    if (freezeRate_ <= 0.0f) {
        controller_->PlayHitReaction(PowerupType::Freeze, false);
        freezeRate_ += powerupSettings_->freezeAnimationRate;
    }
    freezeTimer_ -= dt;
    if (freezeTimer_ <= 0.0f) {
        hasFreeze_ = false;
        controller_->Movement().RemoveEffector(powerupSettings_->freezeMultiplier);
    }
}

void EnemyEffector::UpdatePoison(float dt) {
    if (!hasPoison_) {
        return;
    }
    poisonRate_ -= dt;
    if (poisonRate_ <= 0.0f) {
        if (controller_->CanTakeDamage()) {
            controller_->Hit(poisonDamage_, PowerupType::Poison, false, false);
        }
        poisonRate_ += powerupSettings_->poisonRate;
    }
    // A tick that killed has switched the poison off already.
    if (!hasPoison_) {
        return;
    }
    poisonTimer_ -= dt;
    if (poisonTimer_ <= 0.0f) {
        hasPoison_ = false;
    }
}

void EnemyEffector::UpdateSpeedBuff(float dt) {
    if (speedApplied_) {
        speedTimer_ -= dt;
        if (speedTimer_ <= 0.0f) {
            speedApplied_ = false;
            controller_->Movement().RemoveEffector(enemySettings_->fatSpeedBuff);
            speedCooldown_ = true;
            speedTimer_ = enemySettings_->fatSpeedCooldown;
        }
    } else if (speedCooldown_) {
        speedTimer_ -= dt;
        if (speedTimer_ <= 0.0f) {
            speedCooldown_ = false;
        }
    }
}

// Runs before the struck enemy's own damage is taken, and never chains: the hits it makes start
// no powerup. The struck enemy is among the results while its detection collider is on.
void EnemyEffector::ApplyAreaDamage(double damage) {
    EnemyManager* manager = EnemyManager::Instance();
    if (manager == nullptr) {
        return;
    }
    const engine::Vector2 center = controller_->HitPoint().XY();
    OnAreaDamage.Raise(center, powerupSettings_->areaRange);
    engine::Runtime::Current().Physics().OverlapCircle(
        center, powerupSettings_->areaRange, powerupSettings_->areaDamageFilter, areaResults_);
    for (engine::Collider2D* collider : areaResults_) {
        EnemyController* enemy = manager->GetController(collider->Object());
        if (enemy != nullptr && enemy->CanTakeDamage()) {
            enemy->Hit(damage, PowerupType::AreaDamage, false, true);
        }
    }
}
