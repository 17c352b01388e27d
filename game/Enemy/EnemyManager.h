// The pool of enemies: a fixed number of enemy objects built at start from the enemy template,
// lent to the wave loop for every spawn and taken back when an enemy leaves the path or has
// faded out after its death; it also pays each killed enemy's value. A system manager,
// initialized by the boot order before the wave loop, which spawns through it.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "game/Powerups/PowerupType.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/Manager.h"

namespace engine {
class SceneObject;
}

class BalanceSettings;
class EnemyController;
class EnemySettings;
class EnemyStats;
class EnemyVariation;
class SoundLibrary;

namespace Powerups {
struct PowerupSettings;
}

class EnemyManager : public Manager {
public:
    // Builds one enemy object (controller, health, movement, effector, detection collider and
    // whatever visuals exist) under the given parent; called only while the pool is created.
    using EnemyTemplate = std::function<EnemyController&(engine::SceneObject& parent)>;

    // Everything handed in must outlive the manager. The enemies are created under its object.
    EnemyManager(const EnemySettings& enemySettings, const BalanceSettings& balanceSettings,
                 const Powerups::PowerupSettings& powerupSettings, const SoundLibrary& sounds,
                 EnemyTemplate enemyTemplate);
    ~EnemyManager() override;

    static EnemyManager* Instance() { return instance_; }

    // Publishes the instance, creates the pool of GetEnemyPoolCount() enemies, and listens for
    // deaths (payment) and for path ends and faded deaths (back to the pool).
    void Initialize() override;

    // An enemy walking from `distance`: a boss or the Hazmat clone by its stats, a basic or
    // small enemy by its variation. The wave loop passes its current wave, which with the
    // balance's ChaosStart sets a regular enemy's speed offset.
    // When every enemy is out, the one that died first and is still fading is cut short and
    // reused; when all are alive, nothing is spawned and null comes back with an error line
    // (the pool is sized for the largest wave, so that means the designers' counts are off).
    // A variation whose stats the wave loop has not set yet is refused the same way.
    EnemyController* SpawnEnemy(const EnemyStats& stats, float distance, int currentWave);
    EnemyController* SpawnEnemy(const EnemyVariation& variation, float distance, int currentWave);
    // Back to the pool. An enemy already in the pool is left as it is, so a wipe that meets an
    // enemy twice cannot lend it out twice.
    void DespawnEnemy(EnemyController& enemy);
    // The enemy of a scene object, or null for an object that is not one of the pool's.
    EnemyController* GetController(const engine::SceneObject& object) const;

    const EnemySettings& Settings() const { return enemySettings_; }
    int PoolSize() const { return static_cast<int>(enemies_.size()); }
    int IdleCount() const { return poolCount_; }
    // Hits of each powerup's kind that enemies took since the game started (poisoned bullets
    // and poison ticks, freezing bullets, area hits and the bullets that set them off), for the
    // run report.
    struct EffectHits {
        int poison = 0;
        int freeze = 0;
        int areaDamage = 0;
    };
    const EffectHits& GetEffectHits() const { return effectHits_; }
    void CountEffectHit(Powerups::PowerupType effect);
    // Every enemy of the pool in creation order, lent out or not.
    const std::vector<EnemyController*>& Enemies() const { return enemies_; }

private:
    void CreatePool();
    EnemyController* TakeFromPool();
    void CollectEnemyValue(EnemyController& enemy);
    void ForgetDying(EnemyController& enemy);

    static inline SessionValue<EnemyManager*> instance_{nullptr};

    const EnemySettings& enemySettings_;
    const BalanceSettings& balanceSettings_;
    const Powerups::PowerupSettings& powerupSettings_;
    const SoundLibrary& sounds_;
    EnemyTemplate enemyTemplate_;
    std::unordered_map<const engine::SceneObject*, EnemyController*> enemyDict_;
    std::vector<EnemyController*> enemies_;
    // Idle enemies, first in first out: a ring over a vector of the pool's size, so lending and
    // taking back never allocates.
    std::vector<EnemyController*> pool_;
    int poolHead_ = 0;
    int poolCount_ = 0;
    EffectHits effectHits_;
    // Dead enemies still fading out, in the order they died.
    std::vector<EnemyController*> dying_;
    engine::ScopedConnection enemyDeath_;
    engine::ScopedConnection pathEndReached_;
    engine::ScopedConnection deathAnimationFinished_;
};
