/*
 * Plays tweens, punches and sequences kept in recycled slots. Create puts a record on two lists:
 * active_, which the kill and complete calls search, and running_, which Update walks in serial
 * order. Advance moves a record's clock, and PlaceValue or GoToInSequence turns the position into
 * written values, with MovePlayhead driving the items inside a sequence. A callback may kill or
 * restart the very tween being played, so CompleteSlot and the forward sequence walk compare
 * generation and restart count afterwards. Killed records keep their contents until Sweep, at the
 * end of Update, frees their slots.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Curve.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

float Eased(const TweenRecord& record, float fraction) {
    return record.curve != nullptr ? record.curve->Evaluate(fraction)
                                   : EaseValue(record.ease, fraction);
}

// How far out swing `i` of `count` reaches, as a multiple of the punch: the first goes all the
// way, then each swings back to `elasticity` of the one before on the other side, all shrinking
// linearly, and the last comes home.
float SwingReach(int i, int count, float elasticity) {
    // With count 4 and elasticity 0.5 the reaches are 1, -0.375, 0.5 and 0.
    if (i == count - 1) {
        return 0.0f;
    }
    if (i == 0) {
        return 1.0f;
    }
    const float remaining = static_cast<float>(count - i) / static_cast<float>(count);
    return i % 2 != 0 ? -remaining * elasticity : remaining;
}

// The punch at `fraction` of its length. Swing i lasts in proportion to i + 1, so the shake
// starts quick and settles slowly: it spans [i(i + 1), (i + 1)(i + 2)] out of count(count + 1).
TweenValue PunchValue(const TweenRecord& record, float fraction) {
    const int count = record.punchSwings;
    // With count 4 the length is 20 units and the swings end at 2, 6, 12 and 20. Fraction 0.5 is
    // unit 10, in swing 2, which began at 6 and lasts 6, so local is about 0.67.
    const float scaled = fraction * static_cast<float>(count * (count + 1));
    int i = 0;
    // The bound count - 1 holds fraction 1 in the last swing; the unit test alone would step past
    // it.
    while (i < count - 1 && static_cast<float>((i + 1) * (i + 2)) <= scaled) {
        ++i;
    }
    const float begin = static_cast<float>(i * (i + 1));
    const float length = static_cast<float>(2 * (i + 1));
    const float local = std::clamp((scaled - begin) / length, 0.0f, 1.0f);
    const float from = i == 0 ? 0.0f : SwingReach(i - 1, count, record.elasticity);
    const float to = SwingReach(i, count, record.elasticity);
    // Each swing is eased on its own, starting from the reach of the one before; the first starts
    // from rest.
    const float reach = from + (to - from) * Eased(record, local);
    // For a punch, end holds the offset to scale and not a final value.
    return TweenValue::AddScaled(record.start, record.end, reach);
}

}  // namespace

TweenManager::TweenManager(const Time& time) : time_(time) {
    AddChunk();
}

TweenManager::~TweenManager() = default;

// Each chunk is an array of its own that stays in place when chunks_ grows, so a record reference
// held across a callback remains valid even if that callback creates tweens.
void TweenManager::AddChunk() {
    const auto first = static_cast<uint32_t>(chunks_.size() * kChunkSize);
    chunks_.push_back(std::make_unique<TweenRecord[]>(kChunkSize));
    const size_t capacity = chunks_.size() * kChunkSize;
    freeSlots_.reserve(capacity);
    // KillRecord enters a slot at most once before the next sweep, so one place per record is
    // enough.
    dying_.reserve(capacity);
    // Within one frame the active list may hold every killed tween beside every new one.
    active_.reserve(2 * capacity);
    running_.reserve(2 * capacity);
    for (uint32_t i = kChunkSize; i-- > 0;) {
        freeSlots_.push_back(first + i);  // lowest slot first
    }
}

void TweenManager::Reserve(size_t count) {
    // Rounds up to whole chunks; a count already covered changes nothing.
    while (chunks_.size() * kChunkSize < count) {
        AddChunk();
    }
}

// Takes a slot without putting it on a list. Create does that for tweens and sequences, while a
// callback item stays off the lists because only its sequence plays it.
uint32_t TweenManager::Allocate(TweenRecord::Kind kind) {
    if (freeSlots_.empty()) {
        AddChunk();
    }
    const uint32_t slot = freeSlots_.back();
    freeSlots_.pop_back();
    TweenRecord& record = At(slot);
    record.life = TweenRecord::Life::Live;
    record.kind = kind;
    return slot;
}

Tween TweenManager::Create(TweenRecord::Kind kind, TweenValueKind valueKind) {
    const uint32_t slot = Allocate(kind);
    TweenRecord& record = At(slot);
    record.valueKind = valueKind;
    // Serials only grow, so adding at the back keeps running_ sorted by them. The early stop in
    // Update and the binary search in Wake depend on that order.
    record.serial = ++nextSerial_;
    record.running = true;
    active_.push_back({slot, record.generation, record.serial});
    running_.push_back(active_.back());
    return Tween(this, slot, record.generation);
}

void TweenManager::SetPunchShape(TweenRecord& record, int vibrato, float elasticity) {
    // Vibrato counts swings per second, so the duration must be set first: 10 over 0.5 seconds
    // gives 5 swings, and 10 over 0.25 gives 2 after truncation. Two is the least, one out and one
    // home.
    record.punchSwings =
        std::max(2, static_cast<int>(static_cast<float>(vibrato) * record.duration));
    record.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
}

TweenRecord* TweenManager::Find(const Tween& tween) const {
    // The slot is compared with the chunks before its record is looked at. The generation then
    // tells this handle's tween from a later one in the same slot.
    if (tween.manager_ != this || tween.slot_ >= chunks_.size() * kChunkSize ||
        !Alive(tween.slot_, tween.generation_)) {
        return nullptr;
    }
    return &At(tween.slot_);
}

// The controls go through this, so a tween inside a sequence cannot be killed, paused or restarted
// by its own handle.
TweenRecord* TweenManager::FindTopLevel(const Tween& tween) const {
    TweenRecord* record = Find(tween);
    return record != nullptr && record->parent == TweenRecord::kNone ? record : nullptr;
}

// The pointer must stay valid for as long as the tween lives. No target is set here, so KillAll
// and KillOwnedBy cannot find the tween until the caller sets one.
Tween TweenManager::ToFloat(float* value, float end, float duration) {
    return To<float>([value] { return *value; }, [value](float v) { *value = v; }, end, duration);
}

// The lambdas hold a bare pointer to the transform. SetTarget records it together with its owning
// object, which is how KillOwnedBy finds the tween; the makers below do the same.
Tween TweenManager::Move(Transform& transform, Vector3 end, float duration) {
    Transform* t = &transform;
    return To<Vector3>([t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, end,
                       duration)
        .SetTarget(t);
}

Tween TweenManager::MoveLocal(Transform& transform, Vector3 end, float duration) {
    Transform* t = &transform;
    return To<Vector3>([t] { return t->LocalPosition(); },
                       [t](Vector3 v) { t->SetLocalPosition(v); }, end, duration)
        .SetTarget(t);
}

Tween TweenManager::Scale(Transform& transform, Vector3 end, float duration) {
    Transform* t = &transform;
    return To<Vector3>([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
                       end, duration)
        .SetTarget(t);
}

Tween TweenManager::Rotate(Transform& transform, Quaternion end, float duration) {
    Transform* t = &transform;
    return To<Quaternion>([t] { return t->Rotation(); }, [t](Quaternion q) { t->SetRotation(q); },
                          end, duration)
        .SetTarget(t);
}

Tween TweenManager::PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato,
                                  float elasticity) {
    Transform* t = &transform;
    return Punch<Vector3>([t] { return t->LocalPosition(); },
                          [t](Vector3 v) { t->SetLocalPosition(v); }, punch, duration, vibrato,
                          elasticity)
        .SetTarget(t);
}

Tween TweenManager::PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato,
                               float elasticity) {
    Transform* t = &transform;
    return Punch<Vector3>([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
                          punch, duration, vibrato, elasticity)
        .SetTarget(t);
}

// The angle is animated as a single float, so the rotation written back is built from that Z angle
// alone.
Tween TweenManager::PunchRotation(Transform& transform, float degrees, float duration, int vibrato,
                                  float elasticity) {
    Transform* t = &transform;
    return Punch<float>([t] { return t->LocalRotation().ZDegrees(); },
                        [t](float z) { t->SetLocalRotation(Quaternion::FromZDegrees(z)); }, degrees,
                        duration, vibrato, elasticity)
        .SetTarget(t);
}

// The sequence is on the running list from here on, so it can start at the next Update, after
// which Buildable refuses further items. The Float kind goes unused, as a sequence reads and
// writes no value itself.
Sequence TweenManager::CreateSequence() {
    Tween tween = Create(TweenRecord::Kind::Sequence, TweenValueKind::Float);
    return Sequence(this, tween.slot_, tween.generation_);
}

// --- Controls ---

void TweenManager::Kill(Tween tween, bool complete) {
    if (FindTopLevel(tween) == nullptr) {
        return;
    }
    // CompleteSlot kills as well, unless a callback restarts the tween on the way. A tween that is
    // already complete is just killed, with no second completion callback.
    if (complete) {
        CompleteSlot(tween.slot_, true);
    } else {
        KillRecord(tween.slot_);
    }
}

void TweenManager::Complete(Tween tween) {
    if (FindTopLevel(tween) != nullptr) {
        CompleteSlot(tween.slot_, false);
    }
}

void TweenManager::Pause(Tween tween) {
    if (TweenRecord* record = FindTopLevel(tween)) {
        // The entry stays in running_, where Update passes over it. The count only decides when
        // Sweep cleans the list; Sweep tests every entry itself.
        runningStale_ += record->running && record->playing ? 1 : 0;
        record->playing = false;
    }
}

void TweenManager::Play(Tween tween) {
    if (TweenRecord* record = FindTopLevel(tween)) {
        // Must come before Wake, which ignores a tween that is not playing.
        record->playing = true;
        Wake(tween.slot_);
    }
}

void TweenManager::Restart(Tween tween) {
    if (FindTopLevel(tween) != nullptr) {
        RestartSlot(tween.slot_);
    }
}

bool TweenManager::IsActive(Tween tween) const {
    return Find(tween) != nullptr;
}

bool TweenManager::IsPlaying(Tween tween) const {
    const TweenRecord* record = Find(tween);
    return record != nullptr && record->playing && !record->complete;
}

bool TweenManager::IsComplete(Tween tween) const {
    const TweenRecord* record = Find(tween);
    return record != nullptr && record->complete;
}

// A sequence matches when an item inside it does, at whatever depth, so KillAll and CompleteAll
// then act on the whole sequence.
bool TweenManager::TargetsWithin(const TweenRecord& record, const void* target) const {
    if (record.target == target) {
        return true;
    }
    for (uint32_t c = record.firstChild; c != TweenRecord::kNone; c = At(c).nextSibling) {
        if (TargetsWithin(At(c), target)) {
            return true;
        }
    }
    return false;
}

bool TweenManager::OwnedWithin(const TweenRecord& record, const SceneObject* owner) const {
    if (record.owner == owner) {
        return true;
    }
    for (uint32_t c = record.firstChild; c != TweenRecord::kNone; c = At(c).nextSibling) {
        if (OwnedWithin(At(c), owner)) {
            return true;
        }
    }
    return false;
}

template <class Matches>
int TweenManager::KillMatching(Matches matches, bool complete) {
    int count = 0;
    // Completion callbacks may start tweens: those are not part of this kill.
    const size_t size = active_.size();
    for (size_t i = 0; i < size; ++i) {
        // Copied, because a completion callback can create tweens and make active_ reallocate.
        const ActiveRef ref = active_[i];
        // A tween added to a sequence can stay in active_ until the next sweep; it is skipped, as
        // its sequence answers for it.
        if (!Alive(ref.slot, ref.generation) || At(ref.slot).parent != TweenRecord::kNone ||
            !matches(At(ref.slot))) {
            continue;
        }
        ++count;
        if (complete) {
            CompleteSlot(ref.slot, true);
        } else {
            KillRecord(ref.slot);
        }
    }
    return count;
}

int TweenManager::KillAll(const void* target, bool complete) {
    if (target == nullptr) {
        return 0;  // untargeted tweens are reached by their handles only
    }
    return KillMatching(
        [this, target](const TweenRecord& record) { return TargetsWithin(record, target); },
        complete);
}

// Kills without completing, so no end value is written into the owner. A sequence with one item on
// this owner goes as a whole.
int TweenManager::KillOwnedBy(const SceneObject& owner) {
    return KillMatching(
        [this, &owner](const TweenRecord& record) { return OwnedWithin(record, &owner); }, false);
}

// Unlike KillAll with complete, this leaves tweens that are already complete out of the count, and
// auto-kill decides whether the ones it completes stay.
int TweenManager::CompleteAll(const void* target) {
    if (target == nullptr) {
        return 0;
    }
    int count = 0;
    const size_t size = active_.size();
    for (size_t i = 0; i < size; ++i) {
        const ActiveRef ref = active_[i];
        if (!Alive(ref.slot, ref.generation)) {
            continue;
        }
        const TweenRecord& record = At(ref.slot);
        if (record.parent != TweenRecord::kNone || record.complete ||
            !TargetsWithin(record, target)) {
            continue;
        }
        ++count;
        CompleteSlot(ref.slot, false);
    }
    return count;
}

// Counted afresh, since killed and newly nested entries stay in active_ until a sweep. Paused
// tweens and kept complete ones count, and a sequence counts once.
size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(std::count_if(active_.begin(), active_.end(), [this](ActiveRef r) {
        return Alive(r.slot, r.generation) && At(r.slot).parent == TweenRecord::kNone;
    }));
}

// Marks a record and everything nested in it as dead without clearing it. Code up the stack may
// still be reading the record or running its callback, so the clearing waits for Sweep.
void TweenManager::KillRecord(uint32_t slot) {
    TweenRecord& record = At(slot);
    // Without this a second kill would enter the slot into dying_ twice, and Sweep would then
    // offer it to two tweens.
    if (record.life != TweenRecord::Life::Live) {
        return;
    }
    record.life = TweenRecord::Life::Dying;
    ++record.generation;  // every handle to it is stale from now on
    dying_.push_back(slot);
    activeDirty_ = true;
    runningStale_ += record.running ? 1 : 0;
    for (uint32_t c = record.firstChild; c != TweenRecord::kNone; c = At(c).nextSibling) {
        KillRecord(c);
    }
}

// Puts a tween that Sweep dropped from running_ back at its place by serial. One that is still
// listed needs nothing, because Update tests its state at each visit.
void TweenManager::Wake(uint32_t slot) {
    TweenRecord& record = At(slot);
    if (record.running || !record.playing || record.complete ||
        record.parent != TweenRecord::kNone) {
        return;
    }
    record.running = true;
    const auto at = std::upper_bound(
        running_.begin(), running_.end(), record.serial,
        [](uint64_t serial, const ActiveRef& other) { return serial < other.serial; });
    const auto index = static_cast<size_t>(at - running_.begin());
    running_.insert(at, {slot, record.generation, record.serial});
    // Woken behind the update's walk, it waits for the next frame, as a tween earlier in
    // creation order than the one that woke it always has.
    if (updating_ && index <= runCursor_) {
        // The insertion moved the current entry one place on; without this step the walk would
        // advance that tween twice in one frame.
        ++runCursor_;
    }
}

void TweenManager::Sweep() {
    // Stopped entries cost the walk one look each, a sweep one look at every entry: sweep only
    // once they are half the list, which also keeps the list within its reserved room.
    if (2 * runningStale_ >= running_.size() && runningStale_ > 0) {
        // With 10 entries a stale count of 4 is left alone and 5 starts the cleaning.
        runningStale_ = 0;
        std::erase_if(running_, [this](ActiveRef r) {
            TweenRecord& record = At(r.slot);
            // The slot may already belong to a newer tween, so its running flag must not be
            // touched here.
            if (record.generation != r.generation) {
                return true;  // killed: the record is cleared below
            }
            const bool stays = record.life == TweenRecord::Life::Live &&
                               record.parent == TweenRecord::kNone && record.playing &&
                               !record.complete;
            // A cleared flag is what lets Wake insert the tween again on Play or Restart.
            record.running = stays;
            return !stays;
        });
    }
    if (!activeDirty_) {
        return;
    }
    activeDirty_ = false;
    std::erase_if(active_, [this](ActiveRef r) {
        return !Alive(r.slot, r.generation) || At(r.slot).parent != TweenRecord::kNone;
    });
    // Killed slots become free only here, after the walk, so one killed during an update cannot be
    // taken again within it.
    for (uint32_t slot : dying_) {
        At(slot).Clear();
        freeSlots_.push_back(slot);
    }
    dying_.clear();
}

// --- Sequence building ---

TweenRecord* TweenManager::Buildable(const Sequence& sequence) {
    TweenRecord* record = FindTopLevel(sequence);
    // A nested sequence is refused because its length is already part of another timeline, a
    // started one because its playhead may have passed the new item's place.
    if (record == nullptr || record->kind != TweenRecord::Kind::Sequence || record->started) {
        return nullptr;
    }
    return record;
}

void TweenManager::AddTween(Sequence& sequence, Placement placement, float seconds, Tween tween) {
    const TweenRecord* child = FindTopLevel(tween);
    // A tween that has begun goes on playing by itself, and one already inside a sequence stays
    // where it is.
    if (child != nullptr && !child->started && !child->complete) {
        Add(sequence, placement, seconds, tween.slot_);
    }
}

void TweenManager::Add(Sequence& sequence, Placement placement, float seconds, uint32_t childSlot) {
    TweenRecord* owner = Buildable(sequence);
    // Together with the top-level checks this rules out cycles: a sequence that contains the owner
    // would make the owner nested, and Buildable refuses that.
    if (owner == nullptr || childSlot == sequence.slot_) {
        return;
    }
    TweenRecord& child = At(childSlot);
    child.parent = sequence.slot_;
    activeDirty_ = true;  // it leaves the active list: the sequence plays it
    runningStale_ += child.running ? 1 : 0;
    // The span is fixed from here on: a delay of 0.5 and three runs of 1 second take 3.5. This is
    // why Unnested refuses later changes to delay and loops.
    const float span = child.delay + ActiveLength(child);

    float at = 0.0f;
    switch (placement) {
        case Placement::Append:
            at = owner->duration;
            break;
        case Placement::Join:
            // After appending 1 second and then 2, lastInsertAt is 1 and the duration 3. Joining a
            // 3 second tween places it at 1 and extends the duration to 4.
            at = owner->lastInsertAt;
            break;
        case Placement::Insert:
            at = std::max(0.0f, seconds);
            break;
        case Placement::Prepend:
            // Every item already there moves by the whole span, delay included, and the new one
            // takes 0.
            for (uint32_t c = owner->firstChild; c != TweenRecord::kNone; c = At(c).nextSibling) {
                At(c).insertAt += span;
            }
            owner->duration += span;
            break;
    }
    child.insertAt = at;
    // Keep the children sorted by start (stable), so a frame that passes several items handles
    // them in timeline order. A prepended item goes first.
    uint32_t* link = &owner->firstChild;
    if (placement != Placement::Prepend) {
        while (*link != TweenRecord::kNone && At(*link).insertAt <= at) {
            link = &At(*link).nextSibling;
        }
    }
    child.nextSibling = *link;
    *link = childSlot;
    owner->lastInsertAt = at;
    // An item that ends within the timeline leaves the duration alone; only a later end extends
    // it.
    owner->duration = std::max(owner->duration, at + span);
}

void TweenManager::AddCallback(Sequence& sequence, float seconds, TweenCallback callback) {
    // Checked before allocating: a slot taken for a refused callback would be on no list and would
    // not be freed again.
    if (Buildable(sequence) == nullptr) {
        return;
    }
    const uint32_t slot = Allocate(TweenRecord::Kind::Callback);
    // Stored as the completion callback, so MovePlayhead fires it the way it does for a tween. Its
    // zero length makes it end where it begins.
    At(slot).onComplete = std::move(callback);
    Add(sequence, seconds < 0.0f ? Placement::Append : Placement::Insert, seconds, slot);
}

void TweenManager::AddInterval(Sequence& sequence, float seconds) {
    if (TweenRecord* owner = Buildable(sequence)) {
        // A Join after this starts where the gap starts: a 1 second tween followed by a 0.5
        // interval leaves lastInsertAt at 1 and the duration at 1.5.
        owner->lastInsertAt = owner->duration;
        owner->duration += std::max(0.0f, seconds);
    }
}

// --- Playback ---

float TweenManager::ActiveLength(const TweenRecord& record) {
    if (record.kind == TweenRecord::Kind::Callback) {
        return 0.0f;
    }
    // Covers all runs without the delay. A negative loop count, meaning endless, is raised to one
    // run so that the length stays finite.
    return record.duration * static_cast<float>(std::max(1, EffectiveLoops(record)));
}

void TweenManager::Update() {
    const float scaled = time_.DeltaTime();
    const float unscaled = time_.UnscaledDeltaTime();
    // Tweens created from callbacks during this loop start advancing next frame.
    const uint64_t lastSerial = nextSerial_;
    updating_ = true;
    // Walks by index because callbacks can add to running_, and Wake shifts runCursor_ when it
    // inserts at or before it.
    for (runCursor_ = 0; runCursor_ < running_.size(); ++runCursor_) {
        const ActiveRef ref = running_[runCursor_];
        // Serials rise along the list, so everything after the first newer entry is newer too.
        if (ref.serial > lastSerial) {
            break;
        }
        TweenRecord& record = At(ref.slot);
        // Callbacks earlier in this walk may have killed, paused or nested this entry, and stopped
        // entries linger until a sweep.
        if (record.generation != ref.generation || record.life != TweenRecord::Life::Live ||
            record.parent != TweenRecord::kNone || !record.playing || record.complete) {
            continue;
        }
        Advance(ref.slot, record, record.stream == TimeStream::Scaled ? scaled : unscaled);
    }
    updating_ = false;
    Sweep();
}

void TweenManager::Advance(uint32_t slot, TweenRecord& record, float delta) {
    // The delay runs on the tween's own time stream. What a frame has left over goes into the
    // first loop: elapsed 1.1 with a delay of 1 gives position 0.1.
    record.elapsed += delta;
    if (record.elapsed < record.delay) {
        return;
    }
    if (!record.started) {
        Startup(record);
    }
    float position = record.elapsed - record.delay;
    const int loops = EffectiveLoops(record);
    if (loops < 0) {
        // Endless: drop whole pairs of loops so the clock keeps its precision (a pair keeps a
        // yoyo's direction).
        const float period = 2.0f * record.duration;
        if (position >= period) {
            // With duration 0.5 the period is 1, so position 2.25 drops two pairs: 2 comes off
            // elapsed and 0.25 remains.
            const float pairs = std::floor(position / period);
            record.elapsed -= pairs * period;
            position -= pairs * period;
            if (record.kind == TweenRecord::Kind::Sequence) {
                // The loop counter falls by the same loops, 4 in that example. It may turn
                // negative, which leaves the loops not yet played for GoToInSequence to play out.
                record.cycle -= 2 * static_cast<int>(pairs);
            }
        }
        GoTo(slot, position, false, false);
        return;
    }
    if (position >= record.duration * static_cast<float>(loops)) {
        // Places the tween exactly on its end, however far the last frame went beyond it.
        CompleteSlot(slot, false);
        return;
    }
    // Started and top-level, so GoTo's first steps are done: straight to the kind's move (a
    // callback item never plays on its own).
    if (record.kind == TweenRecord::Kind::Sequence) {
        GoToInSequence(slot, position, false, false);
    } else {
        PlaceValue(record, loops, position, false);
    }
}

// Runs once per record, since a restart leaves started set. The start value read here therefore
// serves later runs too, and a speed is turned into a duration a single time.
void TweenManager::Startup(TweenRecord& record) {
    record.started = true;
    if (record.kind != TweenRecord::Kind::Value && record.kind != TweenRecord::Kind::Punch) {
        return;
    }
    if (!record.hasFrom || record.kind == TweenRecord::Kind::Punch) {
        record.start = record.read();
    }
    if (record.speedBased && record.kind == TweenRecord::Kind::Value &&
        record.parent == TweenRecord::kNone) {
        // A speed of zero or less cannot get anywhere: such a tween ends at once.
        const float speed = record.duration;
        const float distance = TweenValue::Distance(record.valueKind, record.start, record.end);
        // A distance of 10 at speed 4 takes 2.5 seconds.
        record.duration = speed > 0.0f ? distance / speed : 0.0f;
    }
}

// Jumps to the end, fires the completion callback, then kills if asked to or if auto-kill is set.
// A restart by a callback on the way wins over both, because the tween is then playing again.
void TweenManager::CompleteSlot(uint32_t slot, bool thenKill) {
    TweenRecord& record = At(slot);
    const uint32_t generation = record.generation;
    if (!record.complete) {
        if (!record.started) {
            Startup(record);
        }
        float end = 0.0f;
        if (EffectiveLoops(record) < 0) {
            // An endless tween ends the loop it is in.
            const int cycle =
                record.kind == TweenRecord::Kind::Sequence
                    ? record.cycle
                    : static_cast<int>(std::floor(std::max(0.0f, record.elapsed - record.delay) /
                                                  record.duration));
            // With duration 2 and 5 seconds played the loop is number 2, so the end is 6, where
            // that loop closes.
            end = record.duration * static_cast<float>(cycle + 1);
        } else {
            end = ActiveLength(record);
        }
        // A restart keeps the generation, so it takes this count to notice one made by a callback
        // during GoTo.
        const uint32_t restarts = record.restarts;
        GoTo(slot, end, true, false);
        if (!Alive(slot, generation) || record.restarts != restarts) {
            return;  // killed or restarted by a callback on the way
        }
        // Set before the callback, so that a Complete or a completing Kill from inside it does not
        // fire it again.
        record.complete = true;
        runningStale_ += record.running ? 1 : 0;
        record.elapsed = record.delay + end;
        if (record.onComplete) {
            record.onComplete();
            if (!Alive(slot, generation) || !record.complete) {
                return;  // killed or restarted by its own callback
            }
        }
        thenKill = thenKill || record.autoKill;
    }
    if (thenKill) {
        KillRecord(slot);
    }
}

void TweenManager::RestartSlot(uint32_t slot) {
    TweenRecord& record = At(slot);
    // Tells a completion or sequence walk further up the stack that the position it was working
    // towards is out of date.
    ++record.restarts;
    record.complete = false;
    record.playing = true;
    record.elapsed = 0.0f;
    Wake(slot);
    // A tween that is still in its delay has only its clock to reset.
    if (!record.started) {
        return;
    }
    if (record.kind == TweenRecord::Kind::Sequence) {
        Rewind(slot);
    } else {
        // Applies the start value at once, even though a delay may still have to pass.
        GoTo(slot, 0.0f, false, false);
    }
}

// The position counts from the end of the delay. Silent holds back the completion callbacks of
// sequence items, while update callbacks still run.
void TweenManager::GoTo(uint32_t slot, float position, bool atEnd, bool silent) {
    TweenRecord& record = At(slot);
    if (!record.started) {
        Startup(record);  // a sequence's child starts when the playhead first reaches it
    }
    switch (record.kind) {
        case TweenRecord::Kind::Callback:
            return;  // fired by the sequence's playhead
        case TweenRecord::Kind::Sequence:
            GoToInSequence(slot, position, atEnd, silent);
            return;
        case TweenRecord::Kind::Value:
        case TweenRecord::Kind::Punch:
            PlaceValue(record, EffectiveLoops(record), position, atEnd);
            return;
    }
}

// PlaceValue, Locate and ApplyValue are every value tween's step in every frame: inline, so a
// frame of many tweens pays for no chain of calls.
inline void TweenManager::PlaceValue(TweenRecord& record, int loops, float position, bool atEnd) {
    const LoopPosition at = Locate(record, loops, position, atEnd);
    // Without a duration there is nothing to pass through, so the end value applies at once.
    float fraction = record.duration > 0.0f ? at.local / record.duration : 1.0f;
    if (record.loopType == LoopType::Yoyo && at.cycle % 2 != 0) {
        // Turned round before easing, so the way back retraces the forward curve instead of easing
        // afresh.
        fraction = 1.0f - fraction;
    }
    ApplyValue(record, fraction);
}

inline TweenManager::LoopPosition TweenManager::Locate(const TweenRecord& record, int loops,
                                                       float position, bool atEnd) {
    if (record.duration <= 0.0f) {
        return {0, 0.0f};
    }
    if (loops == 1) {
        return {0, std::clamp(position, 0.0f, record.duration)};
    }
    LoopPosition at;
    at.cycle = static_cast<int>(std::floor(std::max(0.0f, position) / record.duration));
    at.local = std::max(0.0f, position) - static_cast<float>(at.cycle) * record.duration;
    // When completing, a position on a boundary belongs to the loop that ends there: duration 2
    // and position 6 give cycle 3 with local 0, which become cycle 2 with local 2. Otherwise the
    // same point opens the next loop.
    if (atEnd && at.cycle > 0 && at.local <= 0.0f) {
        --at.cycle;
        at.local = record.duration;
    }
    // Holds a finite tween at the end of its last loop. Two yoyo runs of 1 second end in cycle 1
    // with local 1, which PlaceValue turns into fraction 0, the start value.
    if (loops > 0 && at.cycle >= loops) {
        at.cycle = loops - 1;
        at.local = record.duration;
    }
    at.local = std::clamp(at.local, 0.0f, record.duration);
    return at;
}

inline void TweenManager::ApplyValue(TweenRecord& record, float fraction) {
    const TweenValue value = record.kind == TweenRecord::Kind::Punch
                                 ? PunchValue(record, fraction)
                                 : TweenValue::Interpolate(record.valueKind, record.start,
                                                           record.end, Eased(record, fraction));
    record.write(value);
    // Comes last, because the callback may kill or restart this tween and nothing here reads the
    // record after it.
    if (record.onUpdate) {
        record.onUpdate();
    }
}

// Plays out every loop between the current and the target one before moving inside the target, so
// a long frame still passes each callback in order.
void TweenManager::GoToInSequence(uint32_t slot, float position, bool atEnd, bool silent) {
    TweenRecord& record = At(slot);
    const uint32_t generation = record.generation;
    const float length = record.duration;
    const LoopPosition at = Locate(record, EffectiveLoops(record), position, atEnd);
    if (at.cycle < record.cycle) {
        // Back past a loop boundary (a nested sequence inside a yoyo): replay quietly from the
        // start up to the target.
        Rewind(slot);
        silent = true;
    }
    // Read after the Rewind above, which raises the count itself; from here on a difference means
    // that a callback restarted the sequence.
    const uint32_t restarts = record.restarts;
    while (record.cycle < at.cycle) {
        const bool backward = record.loopType == LoopType::Yoyo && record.cycle % 2 != 0;
        // A backward loop of a yoyo ends at 0, a forward one at the full length.
        MovePlayhead(slot, backward ? 0.0f : length, silent);
        if (!Alive(slot, generation) || record.restarts != restarts) {
            return;
        }
        ++record.cycle;
        const bool nextBackward = record.loopType == LoopType::Yoyo && record.cycle % 2 != 0;
        if (record.loopType == LoopType::Restart) {
            // Items return to their start values between loops, so each run begins from the same
            // state as the first.
            RewindChildren(record.firstChild);
        }
        if (!nextBackward) {
            // From -1 a callback at time 0 still lies ahead, whereas from 0 MovePlayhead would
            // take it as left behind. Before a backward loop the playhead stays at the far end.
            record.playhead = -1.0f;  // callbacks at the very start fire on every forward loop
        }
    }
    const bool backward = record.loopType == LoopType::Yoyo && at.cycle % 2 != 0;
    // On the way back, local time counts from the far end: length 3 and local 1 put the playhead
    // at 2.
    MovePlayhead(slot, backward ? length - at.local : at.local, silent);
    if (Alive(slot, generation) && record.restarts == restarts && record.onUpdate) {
        record.onUpdate();
    }
}

void TweenManager::MovePlayhead(uint32_t slot, float to, bool silent) {
    TweenRecord& record = At(slot);
    const uint32_t generation = record.generation;
    const uint32_t restarts = record.restarts;
    const float from = record.playhead;
    // Stored before the items run, because a callback that restarts the sequence sets the playhead
    // to -1 and that must not be overwritten.
    record.playhead = to;
    if (to < from) {
        MoveBackward(record.firstChild, from, to);
        return;
    }
    for (uint32_t c = record.firstChild; c != TweenRecord::kNone; c = At(c).nextSibling) {
        TweenRecord& child = At(c);
        const float begin = child.insertAt + child.delay;
        const float length = ActiveLength(child);
        const float end = begin + length;
        // An item is finished once per forward pass: a step from 0.9 to 1 fires a callback at 1,
        // and the next step, from 1, finds from >= end and skips it.
        if (to < begin || from >= end) {
            continue;  // not reached yet, or already left behind
        }
        // A step that goes beyond the item still places it on its end, so its last value is not
        // missed.
        GoTo(c, std::min(to - begin, length), to >= end, silent);
        // A kill reaches nested sequences and Rewind raises their counts too, so the walks at
        // every depth stop.
        if (!Alive(slot, generation) || record.restarts != restarts) {
            return;
        }
        // An item is not marked complete here, which lets its callback fire again on later forward
        // loops.
        if (to >= end && !silent && child.onComplete) {
            child.onComplete();
            if (!Alive(slot, generation) || record.restarts != restarts) {
                return;
            }
        }
    }
}

void TweenManager::MoveBackward(uint32_t child, float from, float to) {
    // Last child first: going back, later items are undone before earlier ones.
    if (child == TweenRecord::kNone) {
        return;
    }
    TweenRecord& record = At(child);
    MoveBackward(record.nextSibling, from, to);
    const float begin = record.insertAt + record.delay;
    const float length = ActiveLength(record);
    // Touches only items that overlap the stretch travelled: one spanning 1 to 3 is set to its own
    // time 1 when the playhead goes from 4 to 2. One passed entirely is clamped to 0, its start
    // value.
    if (record.kind != TweenRecord::Kind::Callback && from > begin && to < begin + length) {
        GoTo(child, std::clamp(to - begin, 0.0f, length), false, true);
    }
}

void TweenManager::Rewind(uint32_t slot) {
    TweenRecord& record = At(slot);
    // Stops a walk over this sequence still in progress up the stack, also when it is an outer
    // sequence that is being restarted.
    ++record.restarts;
    RewindChildren(record.firstChild);
    record.cycle = 0;
    record.playhead = -1.0f;
}

void TweenManager::RewindChildren(uint32_t child) {
    if (child == TweenRecord::kNone) {
        return;
    }
    TweenRecord& record = At(child);
    // Later siblings go first, so where several items drive the same value the earliest writes
    // last and leaves its own start value.
    RewindChildren(record.nextSibling);
    if (!record.started) {
        return;  // never reached: it has not touched its target
    }
    if (record.kind == TweenRecord::Kind::Sequence) {
        Rewind(child);
    } else if (record.kind != TweenRecord::Kind::Callback) {
        GoTo(child, 0.0f, false, true);
    }
}

}  // namespace engine
