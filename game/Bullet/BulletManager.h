// The pool of bullets: as many bullet objects as the bullet settings' "poolSize" (100), built
// at start from the bullet template and never grown. Towers take one for every shot they fire; a
// bullet comes back when it arrives. A system manager, initialized by the boot order before the
// towers.
#pragma once

#include <functional>
#include <vector>

#include "engine/math/Vector.h"
#include "game/Powerups/PowerupType.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/Manager.h"

class BulletController;
class EnemyController;
struct BulletSetup;

namespace engine {
class SceneObject;
}

class BulletManager : public Manager {
public:
    // The game's pool, as the bullet settings give it; tests build pools of this size too.
    static constexpr int kDefaultPoolSize = 100;
    // Builds one pooled bullet under the given parent.
    using BulletTemplate = std::function<BulletController&(engine::SceneObject& parent)>;

    // The parent must outlive the manager.
    BulletManager(BulletTemplate bulletTemplate, engine::SceneObject& bulletParent,
                  int poolSize = kDefaultPoolSize);
    ~BulletManager() override;

    static BulletManager* Instance() { return instance_; }

    // Publishes the instance and builds the pool: "Bullet (0)" to "Bullet (99)" for a pool of
    // 100, all idle.
    void Initialize() override;

    // A bullet on its way to `target`, or nullptr when the whole pool is in flight. The caller then
    // skips the shot: taking back a bullet in flight would leave its enemy counting damage
    // that never comes, so it would stop being a target while it still lives.
    BulletController* SpawnBullet(const BulletSetup& bulletSetup, engine::Vector2 position,
                                  engine::Vector2 scale, EnemyController& target,
                                  Powerups::PowerupType powerup, double damage);
    // Back to the pool, idle. A bullet already idle is left as it is.
    void DespawnBullet(BulletController& bullet);

    int IdleCount() const { return poolCount_; }
    int PoolSize() const { return poolSize_; }
    // Bullets lent out since the game started, for the run report.
    int BulletsFired() const { return bulletsFired_; }
    // Of those, the bullets that carried a powerup.
    int PoweredBullets() const { return poweredBullets_; }
    // Every bullet of the pool in creation order, in flight or not.
    const std::vector<BulletController*>& AllBullets() const { return allBullets_; }

private:
    void CreateBullets();

    static inline SessionValue<BulletManager*> instance_{nullptr};

    BulletTemplate bulletTemplate_;
    engine::SceneObject& bulletParent_;
    int poolSize_;
    std::vector<BulletController*> allBullets_;
    // Idle bullets, first in first out: a ring over a vector of the pool's size, so lending and
    // taking back bullets never allocates.
    std::vector<BulletController*> pool_;
    int poolHead_ = 0;
    int poolCount_ = 0;
    int bulletsFired_ = 0;
    int poweredBullets_ = 0;
};
