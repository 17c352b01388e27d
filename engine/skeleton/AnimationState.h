// Plays a skeleton kind's animations on numbered tracks and poses skeletons with them: Update
// moves time on and raises the entries' handlers, Apply writes the pose. SkeletonAnimation
// drives one per body; tests and tools may drive one directly.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/TrackEntry.h"

namespace engine::skeleton {

class Skeleton;

// Each track has a current entry, possibly one fading out under it, and a queue; higher tracks
// are applied over lower ones (a hit reaction over the walk). Handlers run after the state's
// own work is done, in the order things happened, and may set or clear animations.
class AnimationState {
public:
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;
    // Entries still held end silently: no handler runs while the state goes away.
    ~AnimationState();

    // Makes the animation the track's current entry at once. The entry playing there fades out
    // under it over the new entry's mix duration (the default mix unless changed on the entry);
    // the queue is discarded. An unknown name or a track outside 0..kMaxTracks-1 logs one
    // error line and returns nullptr.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    TrackEntry* SetAnimation(int track, const Animation& animation, bool loop);
    // Queues the animation to start `delay` seconds (of the previous entry's track time) after
    // the last entry of the track ends: a single play ends at its end, a looping one at the end
    // of the loop it is in; a negative delay starts it that much earlier. On an empty track it
    // starts after `delay` seconds of the state's time.
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
    TrackEntry* AddAnimation(int track, const Animation& animation, bool loop, float delay);
    // Fades the track out over `mixDuration`: to the setup pose on track 0, to the tracks below
    // on a higher one. The empty entry then stays current until replaced or cleared.
    TrackEntry* SetEmptyAnimation(int track, float mixDuration);
    // Removes every entry of the track at once (the pose is no longer driven by it).
    void ClearTrack(int track);
    void ClearTracks();
    // nullptr for an empty track.
    TrackEntry* GetCurrent(int track) const;

    // Speed of every track, multiplied with each entry's own.
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }
    // The mix duration that new entries start with.
    float DefaultMix() const { return defaultMix_; }
    void SetDefaultMix(float duration) { defaultMix_ = duration; }

    // Moves every track on by `delta` seconds, starts queued entries that are due, ends mixes
    // that are over, then runs the handlers of what happened, in order.
    void Update(float delta);
    // Poses the skeleton: from its setup pose, each track in order blends its entries in, so
    // whatever no track keys stays in the setup pose. The entries remember the keys they were
    // applied at, to start the next frame's search there.
    void Apply(Skeleton& skeleton);

private:
    struct Event {
        TrackEntry* entry;
        bool end;
    };

    bool CheckTrack(int track) const;
    const Animation* Find(std::string_view name) const;
    bool Owns(const Animation& animation) const;
    TrackEntry* MakeEntry();
    TrackEntry* Acquire(int track, const Animation& animation, bool loop);
    void Release(TrackEntry& entry);
    void SetCurrent(int track, TrackEntry& entry);
    void DiscardQueue(TrackEntry& entry);
    void QueueEnd(TrackEntry& entry);
    void QueueCompletions(TrackEntry& entry, float previousTime);
    void UpdateTrack(int track, float delta);
    void ApplyEntry(Skeleton& skeleton, TrackEntry& entry);
    void DrainEvents();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<TrackEntry*> tracks_;
    float timeScale_ = 1.0f;
    float defaultMix_ = 0.0f;
    // Every entry ever made; ended ones wait in free_ to be reused, so play stops allocating
    // once the busiest moment has been seen.
    std::vector<std::unique_ptr<TrackEntry>> entries_;
    std::vector<TrackEntry*> free_;
    std::vector<Event> events_;
    bool draining_ = false;
    // The most timelines of any animation of the skeleton: every entry has room for their keys.
    size_t mostTimelines_ = 0;
};

}  // namespace engine::skeleton
