#include "game/Bullet/BulletManager.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "game/Bullet/BulletController.h"

BulletManager::BulletManager(BulletTemplate bulletTemplate, engine::SceneObject& bulletParent)
    : bulletTemplate_(std::move(bulletTemplate)), bulletParent_(bulletParent) {}

BulletManager::~BulletManager() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void BulletManager::Initialize() {
    instance_ = this;
    CreateBullets();
}

void BulletManager::CreateBullets() {
    allBullets_.reserve(kPoolSize);
    pool_.assign(kPoolSize, nullptr);
    for (int i = 0; i < kPoolSize; ++i) {
        BulletController& bullet = bulletTemplate_(bulletParent_);
        bullet.Object().SetName("Bullet (" + std::to_string(i) + ")");
        bullet.Deactivate();
        allBullets_.push_back(&bullet);
        pool_[i] = &bullet;
    }
    poolHead_ = 0;
    poolCount_ = kPoolSize;
}

BulletController* BulletManager::SpawnBullet(const BulletSetup& bulletSetup,
                                             engine::Vector2 position, engine::Vector2 scale,
                                             EnemyController& target, Powerups::PowerupType powerup,
                                             double damage) {
    if (poolCount_ == 0) {
        return nullptr;
    }
    BulletController* bullet = pool_[poolHead_];
    poolHead_ = (poolHead_ + 1) % kPoolSize;
    --poolCount_;
    ++bulletsFired_;
    bullet->Activate(bulletSetup, position, scale, target, powerup, damage);
    return bullet;
}

void BulletManager::DespawnBullet(BulletController& bullet) {
    // Queued twice, one bullet would fly two shots at once.
    if (!bullet.Object().ActiveSelf()) {
        return;
    }
    bullet.Deactivate();
    pool_[(poolHead_ + poolCount_) % kPoolSize] = &bullet;
    ++poolCount_;
}
