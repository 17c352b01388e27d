// How a tower turns toward its target: a turning speed that ramps from 0 to its maximum in game
// time, and a rotation that blends toward the target's hit point by that speed every frame. The
// tower controller restarts the ramp when it starts aiming and hears when full speed is reached.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

class EnemyController;
struct TowerSettings;

class TowerAiming : public engine::Component {
public:
    // The turning speed has reached its maximum.
    engine::Event<> onTargetSpeedAchieved;

    TowerAiming() = default;
    ~TowerAiming() override;

    // Stores the settings and builds the ramp.
    void Initialize(const TowerSettings& settings);
    // The ramp: 0 to aimMaxSpeed over aimAcceleration seconds of game time, kept after it ends
    // and built paused, so that it can be restarted any number of times.
    void SetupTween();
    void SetTarget(EnemyController* target);
    // Turns the tower a step toward the target's hit point; nothing without a target.
    void LookAtTarget();
    // Pauses the ramp.
    void Stop();
    // Restarts the ramp from 0.
    void Accelerate();
    void Activate();
    void ResetSpeed();

    float CurrentSpeed() const { return currentSpeed_; }
    EnemyController* Target() const { return targetEnemy_; }

    void OnDestroy() override;

private:
    void KillTween();

    float currentSpeed_ = 0.0f;
    engine::Tween aimTween_;
    EnemyController* targetEnemy_ = nullptr;
    const TowerSettings* settings_ = nullptr;
};
