/*
 * Plays animations on numbered tracks and poses a skeleton from them. A track holds one current
 * entry, which may fade in over a single older one (mixingFrom_) and head a list of queued ones
 * (next_). Update advances the times, starts queued entries and gathers completions and ends in
 * events_. Handlers run only in DrainEvents, after the tracks have been changed, and an ended
 * entry goes back to free_ there. Apply poses from the times Update left, so a frame calls Update
 * first.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/skeleton/Skeleton.h"

namespace engine::skeleton {

namespace {

void LogError(const std::string& line) {
    if (Runtime::HasCurrent()) {
        Runtime::Current().GetLog().Error(line);
    }
}

// Runs the handler kept in `slot`. It is moved out while it runs, so that a handler which
// replaces itself (or sets animations that reuse entries) never destroys the code running.
void Raise(TrackEntry::Callback& slot, TrackEntry& entry) {
    if (!slot) {
        return;
    }
    TrackEntry::Callback handler = std::move(slot);
    handler(entry);
    if (!slot) {
        slot = std::move(handler);
    }
}

}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    for (const Animation& animation : data_->animations) {
        // Found before the entries are made: MakeEntry reserves keys_ for the animation with the
        // most timelines, so a reused entry has room for whichever it plays next.
        mostTimelines_ = std::max(mostTimelines_, animation.Timelines().size());
    }
    events_.reserve(16);
    // Enough entries for a body that walks, reacts to a hit and mixes into a death at once, made
    // now, so that a pooled body starts animating in play without allocating.
    static constexpr size_t kPrepared = 8;
    entries_.reserve(kPrepared);
    free_.reserve(kPrepared);
    for (size_t i = 0; i < kPrepared; ++i) {
        free_.push_back(MakeEntry());
    }
}

// entries_ owns the entry, and the unique_ptr keeps its address when the vector grows, so tracks,
// queues and events can hold plain pointers.
TrackEntry* AnimationState::MakeEntry() {
    entries_.push_back(std::make_unique<TrackEntry>());
    entries_.back()->keys_.reserve(mostTimelines_);
    return entries_.back().get();
}

AnimationState::~AnimationState() = default;

bool AnimationState::CheckTrack(int track) const {
    if (track >= 0 && track < kMaxTracks) {
        return true;
    }
    LogError("skeleton \"" + data_->name + "\": track " + std::to_string(track) +
             " is outside 0.." + std::to_string(kMaxTracks - 1));
    return false;
}

const Animation* AnimationState::Find(std::string_view name) const {
    const Animation* animation = data_->FindAnimation(name);
    if (animation == nullptr) {
        LogError("skeleton \"" + data_->name + "\" has no animation \"" + std::string(name) + "\"");
    }
    return animation;
}

bool AnimationState::Owns(const Animation& animation) const {
    if (animation.IsEmpty()) {
        return true;
    }
    const auto& all = data_->animations;
    // An animation belongs here if its address lies inside the data's array. std::less orders even
    // pointers into different arrays, which plain < does not promise.
    const bool owned = !all.empty() && std::less_equal<>()(all.data(), &animation) &&
                       std::less<>()(&animation, all.data() + all.size());
    if (!owned) {
        LogError("skeleton \"" + data_->name + "\" was given the animation \"" + animation.Name() +
                 "\" of another skeleton");
    }
    return owned;
}

// The caller has checked the track; once this returns, tracks_[track] exists.
TrackEntry* AnimationState::Acquire(int track, const Animation& animation, bool loop) {
    if (free_.empty()) {
        TrackEntry* made = MakeEntry();
        // Room for all entries at once, so that Release need not grow the list.
        free_.reserve(entries_.size());
        free_.push_back(made);
    }
    TrackEntry* entry = free_.back();
    free_.pop_back();
    entry->Begin(track, animation, loop, defaultMix_);
    if (static_cast<size_t>(track) >= tracks_.size()) {
        tracks_.resize(static_cast<size_t>(track) + 1, nullptr);
    }
    return entry;
}

void AnimationState::Release(TrackEntry& entry) {
    entry.onComplete_.Reset();
    entry.onEnd_.Reset();
    free_.push_back(&entry);
}

// ended_ lets an entry's end be queued once: a second end event would put it in free_ twice, and
// two tracks could then be given the same entry.
void AnimationState::QueueEnd(TrackEntry& entry) {
    if (entry.ended_) {
        return;
    }
    entry.ended_ = true;
    events_.push_back({&entry, true});
}

// Queued entries that never started get an end event too, since the drain is what returns them to
// free_.
void AnimationState::DiscardQueue(TrackEntry& entry) {
    TrackEntry* queued = std::exchange(entry.next_, nullptr);
    while (queued != nullptr) {
        TrackEntry* after = std::exchange(queued->next_, nullptr);
        QueueEnd(*queued);
        queued = after;
    }
}

// Keeps one older entry at most: if a walk is fading into a hit when a death is set, the walk ends
// at once and the death fades in over the hit.
void AnimationState::SetCurrent(int track, TrackEntry& entry) {
    TrackEntry* current = std::exchange(tracks_[static_cast<size_t>(track)], &entry);
    if (current == nullptr) {
        return;
    }
    // A mix in progress is cut short: the new entry fades in over the one that was fading in.
    if (current->mixingFrom_ != nullptr) {
        QueueEnd(*std::exchange(current->mixingFrom_, nullptr));
    }
    if (current->delay_ > 0.0f) {
        // It never started, so there is nothing on show to fade out.
        QueueEnd(*current);
    } else {
        entry.mixingFrom_ = current;
    }
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    if (!CheckTrack(track)) {
        return nullptr;
    }
    const Animation* animation = Find(name);
    return animation != nullptr ? SetAnimation(track, *animation, loop) : nullptr;
}

TrackEntry* AnimationState::SetAnimation(int track, const Animation& animation, bool loop) {
    if (!CheckTrack(track) || !Owns(animation)) {
        return nullptr;
    }
    TrackEntry* entry = Acquire(track, animation, loop);
    if (TrackEntry* current = tracks_[static_cast<size_t>(track)]) {
        DiscardQueue(*current);
    }
    SetCurrent(track, *entry);
    // The new entry is already current when end handlers run. If a handler made this call, the
    // drain returns at once and the outer one delivers the events.
    DrainEvents();
    return entry;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    if (!CheckTrack(track)) {
        return nullptr;
    }
    const Animation* animation = Find(name);
    return animation != nullptr ? AddAnimation(track, *animation, loop, delay) : nullptr;
}

TrackEntry* AnimationState::AddAnimation(int track, const Animation& animation, bool loop,
                                         float delay) {
    if (!CheckTrack(track) || !Owns(animation)) {
        return nullptr;
    }
    TrackEntry* entry = Acquire(track, animation, loop);
    TrackEntry* last = tracks_[static_cast<size_t>(track)];
    if (last == nullptr) {
        // On an empty track the delay counts down from now in state seconds, with a negative one
        // taken as 0.
        entry->delay_ = std::max(delay, 0.0f);
        tracks_[static_cast<size_t>(track)] = entry;
        return entry;
    }
    while (last->next_ != nullptr) {
        last = last->next_;
    }
    // queuedStart_ is measured on the previous entry's track time. A loop ends at its next
    // boundary: duration 2 and trackTime_ 5 give 2 * (2 + 1) = 6, and a delay of -0.5 then starts
    // the new entry at 5.5. A non-looping entry already past its end counts from its present time.
    const float duration = last->animationEnd_ - last->animationStart_;
    float end = last->trackTime_;
    if (duration > 0.0f) {
        end = last->loop_ ? duration * (std::floor(last->trackTime_ / duration) + 1.0f)
                          : std::max(duration, last->trackTime_);
    }
    entry->queuedStart_ = std::max(end + delay, 0.0f);
    last->next_ = entry;
    return entry;
}

TrackEntry* AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    TrackEntry* entry = SetAnimation(track, Animation::Empty(), false);
    if (entry != nullptr) {
        // Replaces the default mix that Acquire gave the entry.
        entry->mixDuration_ = mixDuration;
    }
    return entry;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) {
        return;
    }
    TrackEntry* current = std::exchange(tracks_[static_cast<size_t>(track)], nullptr);
    if (current == nullptr) {
        return;
    }
    DiscardQueue(*current);
    if (current->mixingFrom_ != nullptr) {
        QueueEnd(*std::exchange(current->mixingFrom_, nullptr));
    }
    QueueEnd(*current);
    DrainEvents();
}

void AnimationState::ClearTracks() {
    for (size_t track = 0; track < tracks_.size(); ++track) {
        ClearTrack(static_cast<int>(track));
    }
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) {
        return nullptr;
    }
    return tracks_[static_cast<size_t>(track)];
}

// One step may pass several loop ends: with duration 2, going from 1.5 to 4.5 moves from loop 0 to
// loop 2 and queues two completions. Without looping, or with no length, completed_ allows just
// one.
void AnimationState::QueueCompletions(TrackEntry& entry, float previousTime) {
    const float duration = entry.animationEnd_ - entry.animationStart_;
    if (entry.loop_ && duration > 0.0f) {
        const float loopsBefore = std::floor(previousTime / duration);
        const float loopsAfter = std::floor(entry.trackTime_ / duration);
        for (float loop = loopsBefore; loop < loopsAfter; loop += 1.0f) {
            events_.push_back({&entry, false});
        }
    } else if (!entry.completed_ && entry.trackTime_ >= duration) {
        entry.completed_ = true;
        events_.push_back({&entry, false});
    }
}

void AnimationState::UpdateTrack(int track, float delta) {
    TrackEntry* entry = tracks_[static_cast<size_t>(track)];
    if (entry == nullptr) {
        return;
    }
    float entryDelta = delta * entry->timeScale_;
    // What is left of the step after the delay goes to the entry at its own speed: delay 0.1,
    // delta 0.25 and timeScale_ 2 give 0.15 * 2 = 0.3.
    if (entry->delay_ > 0.0f) {
        entry->delay_ -= delta;
        if (entry->delay_ > 0.0f) {
            return;
        }
        entryDelta = -entry->delay_ * entry->timeScale_;
        entry->delay_ = 0.0f;
    }
    // The mix runs in state seconds, whatever the entry's own speed. The outgoing entry keeps
    // moving but queues no more completions.
    if (TrackEntry* from = entry->mixingFrom_) {
        from->trackTime_ += delta * from->timeScale_;
        entry->mixTime_ += delta;
        if (entry->mixTime_ >= entry->mixDuration_) {
            entry->mixingFrom_ = nullptr;
            QueueEnd(*from);
        }
    }
    const float previousTime = entry->trackTime_;
    entry->trackTime_ += entryDelta;
    QueueCompletions(*entry, previousTime);

    // A loop, because one long step may pass the starts of several queued entries.
    while (TrackEntry* next = entry->next_) {
        if (entry->trackTime_ < next->queuedStart_) {
            break;
        }
        // The time past the start belongs to the new entry, in state seconds.
        const float overflow = entry->timeScale_ > 0.0f
                                   ? (entry->trackTime_ - next->queuedStart_) / entry->timeScale_
                                   : 0.0f;
        entry->next_ = nullptr;
        SetCurrent(track, *next);
        // With trackTime_ 5, a start at 4.6 and timeScale_ 2, the overflow is 0.2 seconds; a next
        // entry at speed 0.5 begins with trackTime_ 0.1 and mixTime_ 0.2.
        next->trackTime_ = overflow * next->timeScale_;
        next->mixTime_ = overflow;
        if (next->mixingFrom_ != nullptr && next->mixTime_ >= next->mixDuration_) {
            QueueEnd(*std::exchange(next->mixingFrom_, nullptr));
        }
        QueueCompletions(*next, 0.0f);
        entry = next;
    }
}

void AnimationState::Update(float delta) {
    delta *= timeScale_;
    for (size_t track = 0; track < tracks_.size(); ++track) {
        UpdateTrack(static_cast<int>(track), delta);
    }
    DrainEvents();
}

void AnimationState::DrainEvents() {
    if (draining_) {
        return;
    }
    draining_ = true;
    // Handlers may set animations, which queue further events: read by index as the list grows.
    for (size_t i = 0; i < events_.size(); ++i) {
        // Copied, as a handler may grow events_ and move its elements.
        const Event event = events_[i];
        TrackEntry& entry = *event.entry;
        if (event.end) {
            Raise(entry.onEnd_, entry);
            // Only after the handler, which still gets the entry and could otherwise see it reused
            // by an animation it sets.
            Release(entry);
        } else {
            Raise(entry.onComplete_, entry);
        }
    }
    events_.clear();
    draining_ = false;
}

// At mixTime_ 0.05 of mixDuration_ 0.2, mix is 0.25: what only the old animation moves is applied
// at 0.75, while a shared property gets the old value at 1 and then the new one at 0.25 over it.
// Weighting the shared old value by 0.75 as well would let the pose beneath show through.
void AnimationState::ApplyEntry(Skeleton& skeleton, TrackEntry& entry) {
    float mix = 1.0f;
    if (TrackEntry* from = entry.mixingFrom_) {
        mix =
            entry.mixDuration_ > 0.0f ? std::min(entry.mixTime_ / entry.mixDuration_, 1.0f) : 1.0f;
        if (mix < 1.0f) {
            const float time = from->AnimationTime();
            const auto& timelines = from->animation_->Timelines();
            for (size_t i = 0; i < timelines.size(); ++i) {
                const Timeline& timeline = timelines[i];
                if (timeline.GetKind() == Timeline::Kind::Attachment) {
                    // Attachments cannot blend: the old ones stay for the first half of the mix.
                    if (mix < 0.5f) {
                        timeline.Apply(skeleton, time, 1.0f, from->keys_[i]);
                    }
                    continue;
                }
                // What both animations move cross-fades from the old value to the new one; what
                // only the old one moves fades back to the pose beneath.
                const bool shared = entry.animation_->Keys(timeline.GetKind(), timeline.Target());
                timeline.Apply(skeleton, time, shared ? 1.0f : 1.0f - mix, from->keys_[i]);
            }
        }
    }
    const float time = entry.AnimationTime();
    const auto& timelines = entry.animation_->Timelines();
    for (size_t i = 0; i < timelines.size(); ++i) {
        const Timeline& timeline = timelines[i];
        if (timeline.GetKind() == Timeline::Kind::Attachment) {
            // The counterpart of the test above: old attachments are applied below 0.5, new ones
            // from 0.5 on, never both.
            if (mix >= 0.5f) {
                timeline.Apply(skeleton, time, 1.0f, entry.keys_[i]);
            }
            continue;
        }
        timeline.Apply(skeleton, time, mix, entry.keys_[i]);
    }
}

// Starting from the setup pose keeps blends from piling up between frames. Tracks go in ascending
// order, so a higher one is applied over those below.
void AnimationState::Apply(Skeleton& skeleton) {
    skeleton.SetToSetupPose();
    for (TrackEntry* entry : tracks_) {
        if (entry != nullptr && entry->delay_ <= 0.0f) {
            ApplyEntry(skeleton, *entry);
        }
    }
}

}  // namespace engine::skeleton
