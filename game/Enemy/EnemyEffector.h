// The status effects on one enemy: poison that ticks damage for a while, freeze that slows it
// and pulses its colour, area damage that hurts every enemy around it at once, and the Fat
// boss's speed burst with its cooldown. Its controller starts the effects from hits and calls
// the frame step while the enemy is alive; all timers run on scaled time.
#pragma once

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
}

class EnemyController;
class EnemySettings;

class EnemyEffector : public engine::Component {
public:
    // An area hit struck around the point with the radius (the burst's look listens).
    static inline SessionEvent<engine::Vector2, float> OnAreaDamage;

    // Once, when the pool creates the enemy object; everything handed in outlives it.
    void Initialize(EnemyController& controller, const EnemySettings& enemySettings,
                    const Powerups::PowerupSettings& powerupSettings);
    // Every effect off and every timer at zero, at each activation of the enemy.
    void Activate();
    // One frame: freeze pulse and end, poison tick and end, the Fat's burst and cooldown.
    void UpdateEffector();

    // The effect of a bullet's powerup. `canTakeDamage` is false for a killing hit: area damage
    // still spreads then, poison and freeze do not start on a dying enemy.
    void SetEffect(Powerups::PowerupType effect, double bulletDamage, bool canTakeDamage);
    // The Fat's burst, on every hit of a Fat; it starts only when none runs or cools down.
    void SetEffect(BossType bossType);
    // Freeze and poison off, at death and at deactivation. The freeze's speed multiplier stays:
    // the enemy no longer walks, and its next activation clears every multiplier.
    void DisableEffects();

    bool HasSpeedBuff() const { return speedApplied_ || speedCooldown_; }
    bool HasFreeze() const { return hasFreeze_; }
    bool HasPoison() const { return hasPoison_; }

private:
    void UpdateFreeze(float dt);
    void UpdatePoison(float dt);
    void UpdateSpeedBuff(float dt);
    void ApplyAreaDamage(double damage);

    bool hasFreeze_ = false;
    float freezeTimer_ = 0.0f;
    float freezeRate_ = 0.0f;
    bool hasPoison_ = false;
    float poisonTimer_ = 0.0f;
    float poisonRate_ = 0.0f;
    double poisonDamage_ = 0.0;
    bool speedApplied_ = false;
    bool speedCooldown_ = false;
    float speedTimer_ = 0.0f;
    std::vector<engine::Collider2D*> areaResults_;
    EnemyController* controller_ = nullptr;
    const EnemySettings* enemySettings_ = nullptr;
    const Powerups::PowerupSettings* powerupSettings_ = nullptr;
};
