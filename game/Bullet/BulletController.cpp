#include "game/Bullet/BulletController.h"

#include "engine/core/Runtime.h"
#include "engine/math/Quaternion.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/Bullet/BulletManager.h"
#include "game/Bullet/BulletSetup.h"
#include "game/Enemy/EnemyController.h"
#include "game/Powerups/PowerupSettings.h"

namespace {

// Above every enemy on the board (their orders run around 100, by height) and below the game
// canvas (300), so bullets fly over the walkers and under the HUD.
constexpr int kSortingOrder = 250;
// Room for the longest picture name, so that switching kinds never allocates in play.
constexpr size_t kSpriteNameCapacity = 64;

}  // namespace

BulletController& BulletController::CreateFromTemplate(
    engine::SceneObject& parent, const engine::SpriteCatalog& sprites,
    const Powerups::PowerupSettings* powerupSettings) {
    engine::SceneObject& object = parent.GetRuntime().CreateObject("Bullet", &parent);
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sortingOrder = kSortingOrder;
    renderer.sprite.emplace().name.reserve(kSpriteNameCapacity);
    renderer.enabled = false;
    auto& bullet = object.AddComponent<BulletController>(renderer, sprites);
    const engine::Sprite* halo =
        powerupSettings != nullptr ? sprites.Find(powerupSettings->bulletHalo) : nullptr;
    if (halo != nullptr) {
        engine::SceneObject& haloObject = parent.GetRuntime().CreateObject("Halo", &object);
        auto& haloRenderer = haloObject.AddComponent<engine::SpriteRenderer>(*halo);
        haloRenderer.sortingOrder = kSortingOrder - 1;
        haloRenderer.enabled = false;
        bullet.halo_ = &haloRenderer;
        bullet.powerupSettings_ = powerupSettings;
    }
    object.SetActive(false);
    return bullet;
}

void BulletController::Activate(const BulletSetup& setup, engine::Vector2 position,
                                engine::Vector2 scale, EnemyController& enemy,
                                Powerups::PowerupType powerup, double damage) {
    enemy_ = &enemy;
    setup_ = &setup;
    damage_ = damage;
    powerup_ = powerup;
    lostEnemy_ = false;
    enemyLife_ = enemy.Life();
    // Copying a sprite copies its name into the room kept for it; a bullet fired with the kind
    // it showed last skips even that. A kind without a picture flies unseen.
    const engine::Sprite* sprite = sprites_.Find(setup.sprite);
    if (sprite != nullptr && sprite != shownSprite_) {
        *spriteRenderer_.sprite = *sprite;
        shownSprite_ = sprite;
    }
    spriteRenderer_.enabled = sprite != nullptr;
    if (halo_ != nullptr) {
        halo_->enabled = powerup == Powerups::PowerupType::Poison ||
                         powerup == Powerups::PowerupType::Freeze ||
                         powerup == Powerups::PowerupType::AreaDamage;
        halo_->color = powerupSettings_->ColorOf(powerup);
    }
    engine::Transform& transform = GetTransform();
    position_ = engine::Vector3(position);
    transform.SetPosition(position_);
    transform.SetLocalScale({scale.x, scale.y, 1.0f});
    targetPoint_ = enemy.HitPoint();
    // Bullets tick before the towers that fire them, so the first frame is drawn from here.
    UpdateRotation();
    Object().SetActive(true);
}

void BulletController::Deactivate() {
    Object().SetActive(false);
}

void BulletController::Tick() {
    FollowEnemy();
    if (CheckForCollision()) {
        return;
    }
    Fly();
}

// An enemy back in its pool may be lent out again for a new life elsewhere, even within one
// frame; a bullet fired at the old life must not chase or hit the new one, so it keeps the last
// point it saw.
void BulletController::FollowEnemy() {
    if (lostEnemy_) {
        return;
    }
    if (enemy_->Object().ActiveInHierarchy() && enemy_->Life() == enemyLife_) {
        targetPoint_ = enemy_->HitPoint();
    } else {
        lostEnemy_ = true;
    }
}

bool BulletController::CheckForCollision() {
    const engine::Vector2 toTarget = targetPoint_.XY() - position_.XY();
    if (toTarget.SqrLength() > DISTANCE_THRESHOLD) {
        return false;
    }
    if (!lostEnemy_ && enemy_->CanTakeDamage()) {
        enemy_->Hit(this, damage_, powerup_);
    }
    if (BulletManager* manager = BulletManager::Instance()) {
        manager->DespawnBullet(*this);
    } else {
        Deactivate();
    }
    return true;
}

void BulletController::Fly() {
    const engine::Vector2 toTarget = targetPoint_.XY() - position_.XY();
    const float step = setup_->speed * engine::Runtime::Current().GetTime().DeltaTime();
    const float distance = toTarget.Length();
    const engine::Vector2 moved =
        distance <= step ? targetPoint_.XY() : position_.XY() + toTarget * (step / distance);
    position_ = {moved.x, moved.y, position_.z};
    // Placed and turned in one step: a hundred bullets fly each frame.
    const engine::Vector2 direction = targetPoint_.XY() - moved;
    if (direction.SqrLength() > 0.0f) {
        GetTransform().SetPositionAndRotation(position_,
                                              engine::Quaternion::LookRotation2D(direction));
    } else {
        GetTransform().SetPosition(position_);
    }
}

void BulletController::UpdateRotation() {
    const engine::Vector2 direction = targetPoint_.XY() - position_.XY();
    // On the point itself there is no direction to face; the last one stays.
    if (direction.SqrLength() > 0.0f) {
        GetTransform().SetRotation(engine::Quaternion::LookRotation2D(direction));
    }
}
