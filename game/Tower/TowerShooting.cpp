#include "game/Tower/TowerShooting.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/Audio/AudioManager.h"
#include "game/Bullet/BulletController.h"
#include "game/Bullet/BulletManager.h"
#include "game/Bullet/BulletSetup.h"
#include "game/Enemy/EnemyController.h"
#include "game/Tower/TowerAnimator.h"
#include "game/Tower/TowerSetup.h"
#include "game/Tower/TowerStats.h"

namespace {

// Four barrels are the most a look has; room for them up front keeps a merge during play from
// allocating.
constexpr size_t kReservedPoints = 4;

}  // namespace

TowerShooting::TowerShooting() {
    points_.reserve(kReservedPoints);
}

void TowerShooting::Activate(TowerAnimator& animator, engine::Transform& body,
                             const TowerStats& stats) {
    stats_ = &stats;
    animator_ = &animator;
    pointParent_ = &body;
    setup_ = stats.setup;
    SetupBulletPoints();
    powerup_ = Powerups::PowerupType::None;
    needsToUpdate_ = false;
    cooldown_ = stats.timeLength;
}

void TowerShooting::SetupBulletPoints() {
    points_.clear();
    if (setup_ != nullptr) {
        const std::vector<engine::SceneObject*>& barrels = pointParent_->Owner().Children();
        for (const PointData& point : setup_->BulletPoints()) {
            const bool hasBarrel =
                point.pointID >= 0 && point.pointID < static_cast<int>(barrels.size());
            engine::SceneObject* barrel = hasBarrel ? barrels[point.pointID] : nullptr;
            if (barrel == nullptr || barrel->Children().empty() || point.bullet == nullptr) {
                // A look whose barrels do not match its picture fires with the barrels it has.
                engine::Runtime::Current().GetLog().Error(
                    "tower look " + std::to_string(setup_->ID()) + ": barrel " +
                    std::to_string(point.pointID) + " has no spawn point or no bullet; skipped");
                continue;
            }
            points_.emplace_back(barrel->Children().front()->GetTransform(), barrel->GetTransform(),
                                 engine::Vector2{point.scale, point.scale}, point, *stats_);
        }
    }
    // The barrel of the smallest phase fires first in a cycle; the earliest one on a tie.
    primaryID_ = 0;
    float smallest = stats_->timeLength;
    for (int i = 0; i < PointCount(); ++i) {
        if (points_[i].offset < smallest) {
            smallest = points_[i].offset;
            primaryID_ = i;
        }
    }
}

void TowerShooting::SetTarget(EnemyController* target) {
    targetEnemy_ = target;
}

void TowerShooting::StartShooting() {
    canShoot_ = true;
}

void TowerShooting::StopShooting() {
    canShoot_ = false;
    needsToUpdate_ = true;
}

void TowerShooting::Deactivate() {
    StopShooting();
}

void TowerShooting::UpdateShooting() {
    if (!canShoot_ && !needsToUpdate_) {
        return;
    }
    if (needsToUpdate_ && (points_.empty() || points_[primaryID_].timer >= cooldown_)) {
        needsToUpdate_ = false;
        if (!canShoot_) {
            return;
        }
    }
    const float deltaTime = engine::Runtime::Current().GetTime().DeltaTime();
    double firedDamage = 0.0;
    const SoundData* sound = nullptr;
    for (BulletPoint& point : points_) {
        if (point.timer >= cooldown_) {
            point.timer -= cooldown_;
            if (canShoot_ && !needsToUpdate_ && Shoot(point)) {
                firedDamage += point.damage;
                if (sound == nullptr) {
                    sound = point.bullet->sound;
                }
            }
        }
        point.timer += deltaTime;
    }
    // Barrels firing together give one recoil and one sound.
    if (firedDamage > 0.0) {
        animator_->KnockbackAnimation();
        AudioManager::Play(sound);
    }
}

bool TowerShooting::Shoot(BulletPoint& point) {
    BulletManager* bullets = BulletManager::Instance();
    if (bullets == nullptr || targetEnemy_ == nullptr) {
        return false;
    }
    // A barrel with no bullet to fire (all 100 in flight) stays still.
    if (bullets->IdleCount() == 0) {
        return false;
    }
    // The squash first: it sets the barrel back to its rest scale at once, so the bullet leaves
    // the muzzle where it stands at rest, not where the last squash had moved it.
    animator_->BarrelAnimation(*point.barrel);
    BulletController* bullet =
        bullets->SpawnBullet(*point.bullet, point.spawn->Position().XY(), point.scale,
                             *targetEnemy_, powerup_, point.damage);
    if (bullet == nullptr) {
        return false;
    }
    targetEnemy_->ExpectBullet(bullet, point.damage);
    return true;
}
