// One pooled enemy: its life cycle from activation to death or the path's end, the damage it
// takes from bullets, poison and area hits, the bullets it expects, and the rules that bosses
// carry in themselves (the Fat's speed burst, the Cop's deflection). EnemyManager creates it,
// lends it to the wave loop and takes it back; its frame tick drives movement and effects.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "game/Enemy/EnemyStats.h"
#include "game/Powerups/PowerupSettings.h"
#include "game/Powerups/PowerupType.h"
#include "game/Systems/GameSession.h"

namespace engine {
class Collider2D;
class SceneObject;
}  // namespace engine

class EnemyEffector;
class EnemyHealth;
class EnemyMovement;
class EnemySettings;
class EnemyVariation;
class SoundLibrary;
struct SoundData;

class EnemyController : public engine::Component {
public:
    // Some enemy died; the pool pays its value, the wave loop counts it out.
    static inline SessionEvent<EnemyController&> OnEnemyDeath;
    // Some enemy walked past the end of the path; it goes back to the pool at once.
    static inline SessionEvent<EnemyController&> OnPathEndReached;
    // Some dead enemy has faded out; it goes back to the pool.
    static inline SessionEvent<EnemyController&> OnDeathAnimationFinished;

    // Hooks of this enemy for its visuals (animator, health bar), which read Stats, Setup and
    // SkinName from the controller:
    // a life begins, before the movement reports its first direction and speed;
    engine::Event<> OnActivated;
    // the enemy goes back to the pool: its tweens and bar must stop;
    engine::Event<> OnDeactivated;
    // a hit reaction (colour and scale pulse of the effect's colour, with the skeletal hit
    // animation when the flag is set), raised only when the hit cooldown allows one;
    engine::Event<Powerups::PowerupType, bool> OnHitReaction;
    // a Cop turned a bullet away (with the deflect sound), whether or not the hit cooldown lets
    // the hit reaction play: every deflection shows on the shield;
    engine::Event<> OnDeflect;
    // the enemy died: the death animation plays, and its end calls DeathAnimationFinished. With
    // no visuals listening there is nothing to fade, and the enemy goes back to the pool at once.
    engine::Event<> OnDeath;

    EnemyController(EnemyHealth& health, EnemyMovement& movement, EnemyEffector& effector,
                    engine::Collider2D& detectCollider);
    ~EnemyController() override;

    // The enemy template: one enemy object under `parent` with its health, movement, effector,
    // detection collider (settings' radius and layer) and controller.
    static EnemyController& CreateFromTemplate(engine::SceneObject& parent,
                                               const EnemySettings& settings);

    // Once, when the pool creates the enemy; everything handed in outlives it. The sound
    // library resolves the spawn sound that each setup names.
    void Initialize(const EnemySettings& settings, const Powerups::PowerupSettings& powerupSettings,
                    const SoundLibrary& sounds);
    // A boss or the Hazmat clone, with the setup's default skin. `stats` is the wave loop's live
    // record of the kind; `currentWave` and `chaosStart` set a regular enemy's speed offset.
    void Activate(const EnemyStats& stats, float distance, int currentWave, int chaosStart);
    // A basic or small enemy in the variation's skin, with its family's live stats, which the
    // wave loop must have set (EnemyManager refuses a variation without them).
    void Activate(const EnemyVariation& variation, float distance, int currentWave, int chaosStart);
    // Back to the pool: effects, tweens and visuals stop and the object goes inactive. An enemy
    // in the pool takes no more damage, so a bullet still flying at a wiped enemy does nothing.
    void Deactivate();

    // A tower fired `bullet` (only compared, never read) with `damage` at this enemy. A Cop may
    // decide now to turn it away; otherwise the damage counts as on its way, and once it covers
    // the health the detection collider goes off so that no tower wastes more bullets here.
    void ExpectBullet(const void* bullet, double damage);
    // The bullet arrived (the bullet calls it only while CanTakeDamage).
    void Hit(const void* bullet, double damage, Powerups::PowerupType powerup);
    // The common damage entry: bullets, poison ticks and area hits (those with startPowerup
    // false). A killing hit pulses the colour but plays no hit animation, no hit sound, and
    // starts no poison or freeze.
    void Hit(double damage, Powerups::PowerupType effect, bool startPowerup, bool skeletonAnim);
    // Raises OnHitReaction unless the hit cooldown or death refuses it; true when played.
    bool PlayHitReaction(Powerups::PowerupType effect, bool skeletonAnim);
    // The end of the fade after death, called by the animator.
    void DeathAnimationFinished();

    // Movement, effects and the hit cooldown, while the enemy can take damage.
    void Tick() override;

    // The point that towers aim at, bullets fly to, coins start from and area damage centres
    // on: on the path's centre line ahead of the enemy, shifted by the setup's offset; z is 0.
    engine::Vector3 HitPoint() const;

    // Null until the first activation.
    const EnemyStats* Stats() const { return stats_; }
    const EnemySetup* Setup() const { return setup_; }
    // The skin of the current life: the variation's, or the setup's default.
    const std::string& SkinName() const;
    bool CanTakeDamage() const { return canTakeDamage_; }
    // Counts the lives of this pooled object, so that whatever was aimed at one life (a bullet
    // in flight) can tell when the object has been lent out again for another.
    unsigned Life() const { return life_; }
    double ExpectedDamage() const { return expectedDamage_; }
    EnemyHealth& Health() const { return health_; }
    EnemyMovement& Movement() const { return movement_; }
    EnemyEffector& Effector() const { return effector_; }
    engine::Collider2D& DetectCollider() const { return detectCollider_; }

private:
    void Activate(const EnemyStats& stats, const std::string& skinName, float distance,
                  int currentWave, int chaosStart);
    void SetupValues(float distance, int currentWave, int chaosStart);
    bool CheckBossCanGetHit(const void* bullet);
    void Die();
    void PathEndReached();

    EnemyHealth& health_;
    EnemyMovement& movement_;
    EnemyEffector& effector_;
    engine::Collider2D& detectCollider_;
    const EnemyStats* stats_ = nullptr;
    const EnemySetup* setup_ = nullptr;
    // Held in the variation or the setup, which outlive the life.
    const std::string* skinName_ = nullptr;
    bool canTakeDamage_ = false;
    unsigned life_ = 0;
    bool canPlayHitReaction_ = true;
    float hitTimer_ = 0.0f;
    // Bullets this Cop has decided to turn away, until they arrive.
    std::vector<const void*> deflectingList_;
    double expectedDamage_ = 0.0;
    const EnemySettings* settings_ = nullptr;
    const SoundLibrary* sounds_ = nullptr;
    engine::ScopedConnection dieOnZero_;
    engine::ScopedConnection pathEnd_;
};
