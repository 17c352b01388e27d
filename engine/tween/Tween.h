// A handle to one running tween (or sequence) of the tween manager: set it up by chaining the
// setters right after creating it, then keep it to pause, restart, complete or kill it. A handle
// whose tween has finished and been recycled is stale, and every call on it does nothing.
#pragma once

#include <cstdint>

#include "engine/core/InplaceFunction.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class Component;
class Curve;
class SceneObject;
class Transform;
class TweenManager;
struct TweenRecord;

enum class LoopType : uint8_t {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // every other loop runs back from the end value to the start value
};

// Room for a lambda capturing a few pointers and numbers.
using TweenCallback = InplaceFunction<void(), 48>;

class Tween {
public:
    Tween() = default;

    // Default OutQuad. A curve is evaluated at the elapsed fraction (0..1) and must outlive the
    // tween (the settings assets that hold curves live as long as the game).
    Tween& SetEase(Ease ease);
    Tween& SetEase(const Curve& curve);
    // Seconds before the first loop starts; the start value is read when it ends.
    Tween& SetDelay(float seconds);
    // Total number of runs, -1 for endless. Default one run.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Default scaled time, which stops while the game is paused.
    Tween& SetUpdate(TimeStream stream);
    // The duration given at creation becomes a speed in units (or degrees) per second; the
    // duration follows from the distance between the start and end values.
    Tween& SetSpeedBased(bool speedBased = true);
    // A tween that is not auto-killed stays after it completes, so that it can be restarted.
    Tween& SetAutoKill(bool autoKill);
    // What KillAll and CompleteAll find it by, and whose object it dies with: a tween never
    // writes into a destroyed object, whichever part of it the setter reaches. The Transform
    // makers set the transform. A tween without a target lives until it ends or is killed.
    Tween& SetTarget(const Component* target);
    Tween& SetTarget(const Transform* target);
    // Start from `value` instead of the current one, and apply it at once.
    template <class T>
    Tween& From(T value) {
        return SetFrom(TweenTraits<T>::kKind, TweenTraits<T>::Pack(value));
    }
    // Called after every value the tween applies.
    Tween& OnUpdate(TweenCallback callback);
    // Called once, when the last loop ends or the tween is completed.
    Tween& OnComplete(TweenCallback callback);

    void Kill(bool complete = false);
    void Complete();
    void Pause();
    // Resumes a paused tween; a completed one needs Restart.
    void Play();
    // Back to the start value and playing again, the delay included.
    void Restart();

    // Not yet killed (a kept tween stays active after it completes).
    bool IsActive() const;
    // Active, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenManager;
    Tween& SetFrom(TweenValueKind kind, const TweenValue& value);
    Tween& SetTarget(const void* target, const SceneObject* owner);
    TweenRecord* Record() const;
    // The record unless it sits in a sequence, whose timeline was laid out with its timing.
    TweenRecord* Unnested() const;
    Tween(TweenManager* manager, uint32_t slot, uint32_t generation)
        : manager_(manager), slot_(slot), generation_(generation) {}

    TweenManager* manager_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
