// Moves one enemy along the path by distance: speed × scaled frame time each frame, drawn at the
// path point pushed sideways by its own lateral offset. Reports crossing the lose point and
// passing the path's end, applies the speed multipliers of status effects and classifies the
// walking direction for the visuals. The enemy's controller activates it and calls
// UpdateMovement every frame while the enemy can be hit.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/path/PolylinePath.h"
#include "engine/scene/Component.h"
#include "game/Enemy/EnemyDirection.h"
#include "game/Enemy/EnemySettings.h"
#include "game/Enemy/EnemyStats.h"
#include "game/Systems/GameSession.h"

class EnemyMovement : public engine::Component {
public:
    // The walking direction class changed; the enemy's animator picks its walk from it.
    engine::Event<EnemyDirection> OnDirectionChange;
    // The current speed, after activation and after every change of the multipliers.
    engine::Event<float> OnSpeedChanged;
    // Some enemy crossed the lose distance (once per enemy and activation); the wave fails.
    static inline SessionEvent<> OnLosePointReached;
    // This enemy walked past the end of the path (once per activation) and has stopped.
    engine::Event<> OnPathEndReached;

    // Copied from PathManager's lose distance by the wave loop at start.
    static inline SessionValue<float> LosePointDistance{0.0f};
    // The path's length, set by PathManager at start.
    static inline SessionValue<float> EndPointDistance{0.0f};

    // Once, when the pool creates the enemy object; the settings outlive it.
    void Initialize(const EnemySettings& settings);
    // Places a pooled enemy at `distance` and starts it walking. The current wave and ChaosStart
    // set the speed offset of a regular enemy; they belong to the wave loop, which passes them
    // in with every activation, so movement holds no link to it. `stats` is the live record of
    // the enemy's kind, which the wave loop keeps for the whole game.
    void Activate(const EnemyStats& stats, float distance, int currentWave, int chaosStart);
    // One frame step: advance, place, report the lose and end crossings, reclassify direction.
    void UpdateMovement();
    // The path point `offset` ahead of the enemy's distance, on the centre line.
    engine::Vector2 GetPointWithOffset(float offset) const;
    // Speed multipliers of status effects; removing takes out the first equal entry.
    void AddEffector(float multiplier);
    void RemoveEffector(float multiplier);

    float Speed() const { return currentSpeed_; }
    float Distance() const { return currentDistance_; }

private:
    // Equal to no distance, not even itself.
    static constexpr float kNoDistance = std::numeric_limits<float>::quiet_NaN();

    void UpdatePosition();
    void UpdateDirection();
    void ChangeDirection(EnemyDirection direction);
    void UpdateSpeed();

    float originalSpeed_ = 0.0f;
    float currentSpeed_ = 0.0f;
    float currentDistance_ = 0.0f;
    float offsetMagnitude_ = 0.0f;
    EnemyDirection currentDirection_ = EnemyDirection::Up;
    std::vector<float> effectors_;
    bool losePointReached_ = false;
    bool endPointReached_ = false;
    const EnemySettings* settings_ = nullptr;
    const EnemyStats* stats_ = nullptr;
    // Where on the path the enemy's own point, its direction point and the points asked for
    // ahead of it were last found: walking forward, each search starts on the right segment.
    engine::PolylinePath::Cursor positionCursor_;
    engine::PolylinePath::Cursor directionCursor_;
    // The last point asked for ahead (towers and every bullet on the enemy ask for its hit point
    // each frame), kept with the distance it lies at: a query at another distance, which every
    // step of the walk makes, finds it anew. A new life forgets it, so a path built for a new
    // game is never answered from the old one. Hints and answers only, so const queries keep
    // them.
    mutable engine::PolylinePath::Cursor aheadCursor_;
    mutable float aheadDistance_ = kNoDistance;
    mutable engine::Vector2 aheadPoint_;
};
