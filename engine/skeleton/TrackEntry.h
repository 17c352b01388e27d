// One animation playing (or queued) on a track of an AnimationState: loop flag, own time and
// time scale, the part of the animation it plays, its mix, and the handlers of its completions
// and end. Game code holds entries that SetAnimation returns and adjusts them.
#pragma once

#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/InplaceFunction.h"
#include "engine/skeleton/Animation.h"

namespace engine::skeleton {

// The state owns entries and reuses them: a pointer stays valid until the entry's end handler
// has run, and must be dropped there.
class TrackEntry {
public:
    using Callback = InplaceFunction<void(TrackEntry&), 48>;

    const Animation& GetAnimation() const { return *animation_; }
    bool IsEmptyAnimation() const { return animation_->IsEmpty(); }
    int TrackIndex() const { return track_; }

    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // Seconds this entry has played, counted in its own time scale. Setting it moves playback
    // there without raising the completions skipped over.
    float TrackTime() const { return trackTime_; }
    void SetTrackTime(float time);
    // The part of the animation that plays (and loops): the whole of it unless changed.
    float AnimationStart() const { return animationStart_; }
    void SetAnimationStart(float time) { animationStart_ = time; }
    float AnimationEnd() const { return animationEnd_; }
    void SetAnimationEnd(float time) { animationEnd_ = time; }
    // The animation time on show: the track time wrapped into [start, end) while looping, or
    // held at the end once a single play is over.
    float AnimationTime() const;
    // True once a single play has reached its end or a looping one has completed a loop.
    bool IsComplete() const { return trackTime_ >= animationEnd_ - animationStart_; }

    // Speed of this entry alone, multiplied with the state's; 0 holds it where it is.
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }

    // Seconds over which this entry fades in over the one it replaced (which fades out); 0
    // switches at once. Starts as the state's default mix and may be changed until the mix ends.
    float MixDuration() const { return mixDuration_; }
    void SetMixDuration(float duration) { mixDuration_ = duration; }
    float MixTime() const { return mixTime_; }
    // The entry fading out under this one, while the mix lasts.
    TrackEntry* MixingFrom() const { return mixingFrom_; }
    // The entry queued to follow this one.
    TrackEntry* Next() const { return next_; }

    // Raised after each completed loop of a looping entry and once when a single play reaches
    // its end (an animation of no length, like the empty one, completes at its first update).
    // An entry that is fading out raises no more completions. The handler may set animations.
    void SetOnComplete(Callback handler) { onComplete_ = std::move(handler); }
    // Raised once when the entry leaves the state: replaced, faded out, cleared or discarded
    // from the queue. The entry is reused afterwards.
    void SetOnEnd(Callback handler) { onEnd_ = std::move(handler); }

private:
    friend class AnimationState;

    void Begin(int track, const Animation& animation, bool loop, float mixDuration);

    const Animation* animation_ = &Animation::Empty();
    int track_ = 0;
    bool loop_ = false;
    float trackTime_ = 0.0f;
    float animationStart_ = 0.0f;
    float animationEnd_ = 0.0f;
    float timeScale_ = 1.0f;
    float mixDuration_ = 0.0f;
    float mixTime_ = 0.0f;
    // State seconds left before a first entry on an empty track starts.
    float delay_ = 0.0f;
    // For a queued entry: the track time of the entry before it at which it starts.
    float queuedStart_ = std::numeric_limits<float>::infinity();
    // A single play has raised its completion.
    bool completed_ = false;
    // Its end has been queued; nothing refers to it any more.
    bool ended_ = false;
    TrackEntry* mixingFrom_ = nullptr;
    TrackEntry* next_ = nullptr;
    // Per timeline of the animation, the key it was last applied at: where the next frame's
    // search starts. Room for the skeleton's longest animation is made with the entry.
    std::vector<size_t> keys_;
    Callback onComplete_;
    Callback onEnd_;
};

}  // namespace engine::skeleton
