/*
 * Turns a tower toward its enemy at a speed that a tween raises over time. Initialize builds the
 * tween paused, Accelerate runs it from 0, and LookAtTarget reads the speed it has written so far.
 * The tween holds a pointer to currentSpeed_ and a callback on this component, so both ways of
 * ending the component kill it.
 */
#include "game/Tower/TowerAiming.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/Enemy/EnemyController.h"
#include "game/Tower/TowerSettings.h"

namespace {

// The normalised linear blend of two rotations, taking the short way round.
engine::Quaternion Nlerp(const engine::Quaternion& from, const engine::Quaternion& to, float t) {
    const float dot = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
    // A quaternion and its negative are the same rotation; flipping the sign on a negative dot
    // picks the nearer of the two.
    const float sign = dot < 0.0f ? -1.0f : 1.0f;
    engine::Quaternion blend{
        from.x + (sign * to.x - from.x) * t, from.y + (sign * to.y - from.y) * t,
        from.z + (sign * to.z - from.z) * t, from.w + (sign * to.w - from.w) * t};
    const float length =
        std::sqrt(blend.x * blend.x + blend.y * blend.y + blend.z * blend.z + blend.w * blend.w);
    // Unit rotations with a non-negative dot cannot cancel out for t from 0 to 1, so this guards
    // the division against zero input.
    if (length == 0.0f) {
        return to;
    }
    return {blend.x / length, blend.y / length, blend.z / length, blend.w / length};
}

}  // namespace

TowerAiming::~TowerAiming() {
    KillTween();
}

void TowerAiming::OnDestroy() {
    KillTween();
}

void TowerAiming::KillTween() {
    // The ramp writes into this component: it must not outlive it.
    if (engine::Runtime::HasCurrent()) {
        aimTween_.Kill();
    }
    // Cleared even without a runtime, so the destructor's call after OnDestroy finds an empty
    // handle.
    aimTween_ = {};
}

void TowerAiming::Initialize(const TowerSettings& settings) {
    settings_ = &settings;
    SetupTween();
}

void TowerAiming::SetupTween() {
    // A second setup would otherwise leave two ramps writing the same speed.
    KillTween();
    aimTween_ = engine::Runtime::Current()
                    .Tweens()
                    .ToFloat(&currentSpeed_, settings_->aimMaxSpeed, settings_->aimAcceleration)
                    .SetTarget(this)
                    .From(0.0f)
                    .SetEase(settings_->aimEasing)
                    .SetAutoKill(false)
                    .OnComplete([this] { onTargetSpeedAchieved.Raise(); });
    aimTween_.Pause();
}

void TowerAiming::SetTarget(EnemyController* target) {
    targetEnemy_ = target;
}

void TowerAiming::LookAtTarget() {
    if (targetEnemy_ == nullptr) {
        return;
    }
    engine::Transform& transform = GetTransform();
    const engine::Vector3 position = transform.Position();
    const engine::Vector3 hitPoint = targetEnemy_->HitPoint();
    const engine::Vector2 direction{hitPoint.x - position.x, hitPoint.y - position.y};
    // Standing on the hit point gives no direction to turn to.
    if (direction.SqrLength() == 0.0f) {
        return;
    }
    const engine::Quaternion wanted = engine::Quaternion::LookRotation2D(direction);
    // At speed 6 and a frame of 1/60 s the tower covers a tenth of the remaining turn. The cap at
    // 1 keeps a long frame from swinging past the target.
    const float weight =
        std::min(engine::Runtime::Current().GetTime().DeltaTime() * currentSpeed_, 1.0f);
    transform.SetRotation(Nlerp(transform.Rotation(), wanted, weight));
}

void TowerAiming::Stop() {
    // The speed reached so far stays, so LookAtTarget still turns with it.
    aimTween_.Pause();
}

void TowerAiming::Accelerate() {
    aimTween_.Restart();
}

void TowerAiming::Activate() {
    ResetSpeed();
}

void TowerAiming::ResetSpeed() {
    currentSpeed_ = 0.0f;
}
