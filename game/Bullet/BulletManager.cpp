/*
 * Lends out a fixed set of bullets through a ring of idle ones. Initialize must run before the
 * first spawn, as it fills the ring. SpawnBullet takes from the head and DespawnBullet adds behind
 * the last idle bullet, while the object's active flag tells which side a bullet is on.
 */
#include "game/Bullet/BulletManager.h"

#include <algorithm>
#include <string>

#include "engine/scene/SceneObject.h"
#include "game/Bullet/BulletController.h"

BulletManager::BulletManager(BulletTemplate bulletTemplate, engine::SceneObject& bulletParent,
                             int poolSize)
    : bulletTemplate_(std::move(bulletTemplate)),
      bulletParent_(bulletParent),
      poolSize_(std::max(poolSize, 1)) {}

BulletManager::~BulletManager() {
    // Another manager may have published itself since; its instance must stay.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void BulletManager::Initialize() {
    instance_ = this;
    CreateBullets();
}

void BulletManager::CreateBullets() {
    allBullets_.reserve(poolSize_);
    // Sized in full at once, since slots are written by index.
    pool_.assign(poolSize_, nullptr);
    for (int i = 0; i < poolSize_; ++i) {
        BulletController& bullet = bulletTemplate_(bulletParent_);
        bullet.Object().SetName("Bullet (" + std::to_string(i) + ")");
        bullet.Deactivate();
        allBullets_.push_back(&bullet);
        pool_[i] = &bullet;
    }
    poolHead_ = 0;
    poolCount_ = poolSize_;
}

BulletController* BulletManager::SpawnBullet(const BulletSetup& bulletSetup,
                                             engine::Vector2 position, engine::Vector2 scale,
                                             EnemyController& target, Powerups::PowerupType powerup,
                                             double damage) {
    if (poolCount_ == 0) {
        return nullptr;
    }
    BulletController* bullet = pool_[poolHead_];
    // In a pool of 100 with the head at 98, three shots move it to 1 and leave 97 idle; the next
    // bullet back goes to slot (1 + 97) % 100 = 98, the first one vacated.
    poolHead_ = (poolHead_ + 1) % poolSize_;
    --poolCount_;
    ++bulletsFired_;
    if (powerup != Powerups::PowerupType::None) {
        ++poweredBullets_;
    }
    bullet->Activate(bulletSetup, position, scale, target, powerup, damage);
    return bullet;
}

void BulletManager::DespawnBullet(BulletController& bullet) {
    // Queued twice, one bullet would fly two shots at once.
    if (!bullet.Object().ActiveSelf()) {
        return;
    }
    bullet.Deactivate();
    pool_[(poolHead_ + poolCount_) % poolSize_] = &bullet;
    ++poolCount_;
}
