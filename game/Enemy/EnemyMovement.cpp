#include "game/Enemy/EnemyMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/Systems/PathManager.h"

namespace {

// Room for the multipliers that can overlap on one enemy (freeze, the Fat's burst) without
// growing the list during play.
constexpr size_t kEffectorCapacity = 4;

}  // namespace

void EnemyMovement::Initialize(const EnemySettings& settings) {
    settings_ = &settings;
    effectors_.clear();
    effectors_.reserve(kEffectorCapacity);
}

void EnemyMovement::Activate(const EnemyStats& stats, float distance, int currentWave,
                             int chaosStart) {
    stats_ = &stats;
    losePointReached_ = false;
    endPointReached_ = false;

    engine::Random& random = engine::Runtime::Current().GetRandom();
    const bool boss = stats.bossType != BossType::None;
    // A boss walks at exactly its speed on the centre line.
    originalSpeed_ =
        boss ? stats.speed : stats.speed + settings_->GetSpeedOffset(currentWave, chaosStart);
    offsetMagnitude_ =
        boss ? 0.0f
             : random.Range(-settings_->horizontalOffsetRange, settings_->horizontalOffsetRange);

    currentDistance_ = distance;
    aheadDistance_ = kNoDistance;
    UpdatePosition();

    // Raised even when the class already was Up: a pooled enemy's animator starts afresh.
    ChangeDirection(EnemyDirection::Up);

    currentSpeed_ = originalSpeed_;
    OnSpeedChanged.Raise(currentSpeed_);

    // The multipliers of a previous life go without an event: the speed above is already clean.
    effectors_.clear();
}

void EnemyMovement::UpdateMovement() {
    if (endPointReached_) {
        return;
    }
    currentDistance_ += currentSpeed_ * engine::Runtime::Current().GetTime().DeltaTime();
    UpdatePosition();

    // One report per frame at most: the end waits for a frame in which the lose check is quiet,
    // so the wave loop always hears of the crossing before the enemy leaves.
    if (!losePointReached_ && currentDistance_ >= LosePointDistance) {
        losePointReached_ = true;
        OnLosePointReached.Raise();
    } else if (!endPointReached_ && currentDistance_ > EndPointDistance) {
        endPointReached_ = true;
        OnPathEndReached.Raise();
    }

    UpdateDirection();
}

engine::Vector2 EnemyMovement::GetPointWithOffset(float offset) const {
    const float distance = currentDistance_ + offset;
    if (!(distance == aheadDistance_)) {
        aheadPoint_ = PathManager::Path().PointAt(distance, aheadCursor_);
        aheadDistance_ = distance;
    }
    return aheadPoint_;
}

void EnemyMovement::AddEffector(float multiplier) {
    effectors_.push_back(multiplier);
    UpdateSpeed();
}

void EnemyMovement::RemoveEffector(float multiplier) {
    auto it = std::find(effectors_.begin(), effectors_.end(), multiplier);
    if (it != effectors_.end()) {
        effectors_.erase(it);
    }
    UpdateSpeed();
}

void EnemyMovement::UpdatePosition() {
    const engine::PolylinePath& path = PathManager::Path();
    const engine::Vector2 point =
        path.PointAt(currentDistance_, positionCursor_) +
        path.NormalAt(currentDistance_, positionCursor_) * offsetMagnitude_;
    engine::Transform& transform = GetTransform();
    // Depth only orders drawing; it stays what the enemy object was given.
    transform.SetPosition({point.x, point.y, transform.Position().z});
}

void EnemyMovement::UpdateDirection() {
    const engine::Vector2 direction = PathManager::Path().DirectionAt(
        currentDistance_ + settings_->directionPointOffset, directionCursor_);
    const float ay = std::fabs(direction.y);
    const float t = settings_->directionThreshold;
    // Two thresholds apart, so a walk along a slant does not flicker between classes; a change
    // between Left and Right always passes through Up.
    if (currentDirection_ == EnemyDirection::Up) {
        if (ay <= t) {
            if (direction.x > t) {
                ChangeDirection(EnemyDirection::Right);
            } else if (direction.x < -t) {
                ChangeDirection(EnemyDirection::Left);
            }
        }
    } else if (ay >= 1.0f - t) {
        ChangeDirection(EnemyDirection::Up);
    }
}

void EnemyMovement::ChangeDirection(EnemyDirection direction) {
    currentDirection_ = direction;
    OnDirectionChange.Raise(direction);
}

void EnemyMovement::UpdateSpeed() {
    float speed = originalSpeed_;
    for (float multiplier : effectors_) {
        speed *= multiplier;
    }
    currentSpeed_ = speed;
    OnSpeedChanged.Raise(currentSpeed_);
}
