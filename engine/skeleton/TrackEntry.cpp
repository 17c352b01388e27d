/*
 * Resets a reused entry for a new play and maps its track time to a time within the animation,
 * wrapped or held at the end.
 */
#include "engine/skeleton/TrackEntry.h"

#include <algorithm>
#include <cmath>

namespace engine::skeleton {

void TrackEntry::Begin(int track, const Animation& animation, bool loop, float mixDuration) {
    animation_ = &animation;
    track_ = track;
    loop_ = loop;
    trackTime_ = 0.0f;
    animationStart_ = 0.0f;
    animationEnd_ = animation.Duration();
    timeScale_ = 1.0f;
    mixDuration_ = mixDuration;
    mixTime_ = 0.0f;
    delay_ = 0.0f;
    queuedStart_ = std::numeric_limits<float>::infinity();
    completed_ = false;
    ended_ = false;
    mixingFrom_ = nullptr;
    next_ = nullptr;
    // Every timeline's key search starts again at key 0, with one place per timeline of the new
    // animation.
    keys_.assign(animation.Timelines().size(), 0);
    onComplete_.Reset();
    onEnd_.Reset();
}

void TrackEntry::SetTrackTime(float time) {
    trackTime_ = time;
    // Moved back before the end, a single play may complete again.
    if (time < animationEnd_ - animationStart_) {
        completed_ = false;
    }
}

float TrackEntry::AnimationTime() const {
    const float duration = animationEnd_ - animationStart_;
    if (loop_) {
        // A range of no length has nothing to wrap, and fmod by zero gives NaN.
        if (duration <= 0.0f) {
            return animationStart_;
        }
        float wrapped = std::fmod(trackTime_, duration);
        // fmod keeps the sign: with a duration of 2, -0.5 becomes 1.5.
        if (wrapped < 0.0f) {
            wrapped += duration;
        }
        return animationStart_ + wrapped;
    }
    return std::min(animationStart_ + trackTime_, animationEnd_);
}

}  // namespace engine::skeleton
