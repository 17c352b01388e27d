// One pooled tween as the tween manager keeps it: what it animates, how it is timed, where it is
// on its timeline and, for a sequence, the items it holds. Records are reused; the generation
// tells a live tween from a recycled one.
#pragma once

#include <cstdint>

#include "engine/core/InplaceFunction.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class Curve;
class SceneObject;

struct TweenRecord {
    static constexpr uint32_t kNone = UINT32_MAX;
    // Room for a lambda capturing a couple of pointers (a transform, a member).
    using Read = InplaceFunction<TweenValue(), 32>;
    using Write = InplaceFunction<void(const TweenValue&), 32>;

    enum class Kind : uint8_t {
        Value,     // from start to end through the ease
        Punch,     // out along `end` and back to the start, in shrinking swings
        Sequence,  // a timeline of child records
        Callback,  // a point on a sequence's timeline; the callback is onComplete
    };
    enum class Life : uint8_t { Free, Live, Dying };

    // Clears everything but the generation, for a new use of the slot.
    void Clear();

    uint32_t generation = 0;
    Life life = Life::Free;
    Kind kind = Kind::Value;
    TweenValueKind valueKind = TweenValueKind::Float;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    TimeStream stream = TimeStream::Scaled;
    bool playing = true;
    bool complete = false;
    bool autoKill = true;
    bool started = false;  // the start value is read (a sequence: it has begun to play)
    bool hasFrom = false;
    bool speedBased = false;
    // On the manager's list of tweens that may advance (top-level, playing, not complete); it
    // may stay there a while after it stopped, until the list is next swept.
    bool running = false;
    // Top-level: its place in creation order, the order in which tweens advance.
    uint64_t serial = 0;

    // What KillAll finds it by, and the object it dies with (the target's object).
    const void* target = nullptr;
    const SceneObject* owner = nullptr;
    const Curve* curve = nullptr;
    // One loop's length in seconds (a sequence: its timeline's length); a speed before start
    // when speed-based.
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;
    // Top-level: seconds on its clock since it was created, the delay included.
    float elapsed = 0.0f;

    TweenValue start;
    TweenValue end;  // a punch: the offset of its first swing
    int punchSwings = 0;
    float elasticity = 1.0f;

    // Sequence structure: children are kept sorted by start time.
    uint32_t parent = kNone;
    uint32_t firstChild = kNone;
    uint32_t nextSibling = kNone;
    float insertAt = 0.0f;      // where it starts on its parent's timeline
    float lastInsertAt = 0.0f;  // a sequence: where the item added last starts (for Join)
    float playhead = -1.0f;     // a sequence: position in its current loop, -1 before the start
    int cycle = 0;              // a sequence: the loop its playhead is in
    // Counts jumps back to the start, so that a move in progress can tell that a callback
    // restarted the tween under it.
    uint32_t restarts = 0;

    Read read;
    Write write;
    TweenCallback onUpdate;
    TweenCallback onComplete;
};

}  // namespace engine
