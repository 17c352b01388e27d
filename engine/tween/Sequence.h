// A handle to a tween sequence: a timeline of tweens, callbacks and intervals that plays as one
// tween (delay, loops, kill and complete apply to the whole).
#pragma once

#include <cstdint>

#include "engine/tween/Tween.h"

namespace engine {

// Build it at once after creating it and set each tween up before adding it: the timeline is laid
// out as items are added, and items added after the sequence has started playing are ignored.
// Inside a sequence a tween's start value is read when the playhead first reaches it, an endless
// tween plays once and a speed-based one takes its speed as its duration. Callbacks, and the
// completion callbacks of the tweens inside, fire as the playhead passes them going forward:
// on every loop of a Restart sequence and on the forward runs of a Yoyo one, in timeline order.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the current end of the timeline.
    Sequence& Append(Tween tween);
    // At the same time as the item added last.
    Sequence& Join(Tween tween);
    // At `seconds` from the timeline's start.
    Sequence& Insert(float seconds, Tween tween);
    // At the start, moving everything already there later by the tween's length.
    Sequence& Prepend(Tween tween);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float seconds, TweenCallback callback);
    // Empty time at the end of the timeline.
    Sequence& AppendInterval(float seconds);

private:
    friend class TweenManager;
    enum class Placement : uint8_t { Append, Join, Insert, Prepend };
    Sequence& Place(Placement placement, float seconds, Tween tween);
    Sequence(TweenManager* manager, uint32_t slot, uint32_t generation)
        : Tween(manager, slot, generation) {}
};

}  // namespace engine
