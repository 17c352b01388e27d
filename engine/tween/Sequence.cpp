/*
 * Forwards each call on a sequence handle to its manager, which holds the timeline; a handle
 * without a manager does nothing. The calls that add a tween meet in Place, and every call returns
 * the same handle for chaining.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

namespace engine {

Sequence& Sequence::Append(Tween tween) {
    return Place(Placement::Append, 0.0f, tween);
}

Sequence& Sequence::Join(Tween tween) {
    return Place(Placement::Join, 0.0f, tween);
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
    return Place(Placement::Insert, seconds, tween);
}

Sequence& Sequence::Prepend(Tween tween) {
    return Place(Placement::Prepend, 0.0f, tween);
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (manager_ != nullptr) {
        // A negative time tells AddCallback to append at the current end.
        manager_->AddCallback(*this, -1.0f, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, TweenCallback callback) {
    if (manager_ != nullptr) {
        // Clamped to 0, since a negative time would be taken for an append.
        manager_->AddCallback(*this, std::max(0.0f, seconds), std::move(callback));
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (manager_ != nullptr) {
        manager_->AddInterval(*this, seconds);
    }
    return *this;
}

Sequence& Sequence::Place(Placement placement, float seconds, Tween tween) {
    if (manager_ != nullptr) {
        manager_->AddTween(*this, placement, seconds, tween);
    }
    return *this;
}

}  // namespace engine
