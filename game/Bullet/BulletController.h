// One pooled bullet: flies straight at its enemy's hit point every frame, so it cannot miss a
// living target, and on arrival hands its damage and powerup to the enemy. BulletManager creates
// the bullets, lends them to the firing towers and takes them back when they arrive.
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "game/Powerups/PowerupType.h"

class EnemyController;

namespace Powerups {
struct PowerupSettings;
}
struct BulletSetup;

namespace engine {
class SceneObject;
class SpriteCatalog;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

class BulletController : public engine::Component {
public:
    // Squared distance to the hit point at which a bullet has arrived (about 0.316 units).
    static constexpr float DISTANCE_THRESHOLD = 0.1f;

    BulletController(engine::SpriteRenderer& spriteRenderer, const engine::SpriteCatalog& sprites)
        : spriteRenderer_(spriteRenderer), sprites_(sprites) {}

    // The bullet template: an inactive child of `parent` with its renderer and controller; the
    // catalog, which must outlive the bullet, gives each kind its picture.
    // With the powerup settings (which must outlive the bullet), a bullet that carries a powerup
    // flies in a halo of its colour.
    static BulletController& CreateFromTemplate(
        engine::SceneObject& parent, const engine::SpriteCatalog& sprites,
        const Powerups::PowerupSettings* powerupSettings = nullptr);

    // Fired: its kind, its start and scale, its enemy, and what it carries; the object turns
    // active.
    void Activate(const BulletSetup& setup, engine::Vector2 position, engine::Vector2 scale,
                  EnemyController& enemy, Powerups::PowerupType powerup, double damage);
    void Deactivate();

    // Arrival check, then the move and the turn toward the hit point.
    void Tick() override;

    double Damage() const { return damage_; }
    Powerups::PowerupType Powerup() const { return powerup_; }
    EnemyController* Enemy() const { return enemy_; }
    const BulletSetup* Setup() const { return setup_; }
    // The enemy's life ended in the pool during the flight: the bullet flies on to where it
    // last saw the enemy and vanishes there without a hit.
    bool LostEnemy() const { return lostEnemy_; }
    engine::SpriteRenderer& Renderer() const { return spriteRenderer_; }
    // The halo behind a powered bullet; null for a bullet made without powerup settings.
    engine::SpriteRenderer* Halo() const { return halo_; }

private:
    // True when the bullet arrived (and went back to the pool).
    bool CheckForCollision();
    // Moves toward the target by one frame's flight, facing it (the last way it faced on the
    // point itself).
    void Fly();
    // Faces the target from where the bullet stands.
    void UpdateRotation();
    void FollowEnemy();

    engine::SpriteRenderer& spriteRenderer_;
    const engine::SpriteCatalog& sprites_;
    engine::SpriteRenderer* halo_ = nullptr;
    const Powerups::PowerupSettings* powerupSettings_ = nullptr;
    const engine::Sprite* shownSprite_ = nullptr;
    double damage_ = 0.0;
    Powerups::PowerupType powerup_ = Powerups::PowerupType::None;
    EnemyController* enemy_ = nullptr;
    const BulletSetup* setup_ = nullptr;
    engine::Vector3 targetPoint_;
    // Where the bullet is in the world. Only its own flight moves it, and its parent stands
    // untransformed at the origin, so the transform holds exactly this value: it is written
    // there for drawing and never read back.
    engine::Vector3 position_;
    unsigned enemyLife_ = 0;
    bool lostEnemy_ = false;
};
