// Creates, pools and advances every tween of the runtime; the runtime calls Update once per
// frame, after the routines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class SceneObject;
class Time;
class Transform;

// Scaled tweens advance by the frame's scaled delta and unscaled ones by the real delta. A tween
// created before the tween step of a frame (in a tick, a routine, an input handler) first
// advances in that same step, so it moves on the frame it was started; one created during the
// step (from a tween callback) first advances in the next frame. A tween writes through its
// setter until it ends or is killed; the runtime kills every tween whose target belongs to an
// object as the object goes (KillOwnedBy), so an owner never kills its own tweens on the way out.
class TweenManager {
public:
    explicit TweenManager(const Time& time);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // Tweens the value that `getter` reads and `setter` writes to `end`. The start value is read
    // when the tween starts (after its delay), unless From gives one.
    template <class T, class Getter, class Setter>
    Tween To(Getter getter, Setter setter, T end, float duration) {
        static_assert(std::is_invocable_v<Setter&, T>, "the setter must take the tweened type");
        Tween tween = Create(TweenRecord::Kind::Value, TweenTraits<T>::kKind);
        TweenRecord& record = At(tween.slot_);
        record.end = TweenTraits<T>::Pack(end);
        record.duration = duration;
        Bind<T>(record, std::move(getter), std::move(setter));
        return tween;
    }
    // A plain float; without a target, it is reached by its handle only.
    Tween ToFloat(float* value, float end, float duration);

    // Transform makers; the transform is the target. Move and Rotate work in world space,
    // MoveLocal and Scale in the parent's.
    Tween Move(Transform& transform, Vector3 end, float duration);
    Tween MoveLocal(Transform& transform, Vector3 end, float duration);
    Tween Scale(Transform& transform, Vector3 end, float duration);
    Tween Rotate(Transform& transform, Quaternion end, float duration);

    // A punch shakes the value out along `punch` and back in `vibrato` swings per second (at
    // least two), each swing back reaching `elasticity` (0..1) of the outward one and the swings
    // shrinking to nothing, so that it ends exactly at the start value. The ease shapes each swing.
    template <class T, class Getter, class Setter>
    Tween Punch(Getter getter, Setter setter, T punch, float duration, int vibrato = 10,
                float elasticity = 1.0f) {
        static_assert(TweenTraits<T>::kKind != TweenValueKind::Quaternion &&
                          TweenTraits<T>::kKind != TweenValueKind::Color,
                      "punches offset positions, scales and angles");
        Tween tween = Create(TweenRecord::Kind::Punch, TweenTraits<T>::kKind);
        TweenRecord& record = At(tween.slot_);
        record.end = TweenTraits<T>::Pack(punch);
        record.duration = duration;
        SetPunchShape(record, vibrato, elasticity);
        Bind<T>(record, std::move(getter), std::move(setter));
        return tween;
    }
    // On the local position and scale; rotation punches the angle about the screen normal.
    Tween PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
    Tween PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
    Tween PunchRotation(Transform& transform, float degrees, float duration, int vibrato = 10,
                        float elasticity = 1.0f);

    Sequence CreateSequence();

    // Controls by handle; a stale or empty handle, or a tween inside a sequence (which plays
    // only as part of it), is left alone.
    void Kill(Tween tween, bool complete = false);
    // Jumps to the end value (of the last loop; an endless tween ends its current loop) and
    // fires the completion callback; the tween is then killed unless it is kept.
    void Complete(Tween tween);
    void Pause(Tween tween);
    void Play(Tween tween);
    void Restart(Tween tween);
    bool IsActive(Tween tween) const;
    bool IsPlaying(Tween tween) const;
    bool IsComplete(Tween tween) const;

    // Every top-level tween on `target`, and every sequence that holds one. Returns how many.
    int KillAll(const void* target, bool complete = false);
    int CompleteAll(const void* target);
    // Every top-level tween with a target on `owner`, or a sequence holding one, without
    // completing it; the runtime calls it for each object it destroys.
    int KillOwnedBy(const SceneObject& owner);

    // Live top-level tweens (sequences count once).
    size_t ActiveCount() const;
    // Grows the pool so that `count` tweens can run without allocating.
    void Reserve(size_t count);

    // Called by the runtime once per frame.
    void Update();

private:
    friend class Tween;
    friend class Sequence;

    static constexpr uint32_t kChunkSize = 256;
    struct ActiveRef {
        uint32_t slot;
        uint32_t generation;
        uint64_t serial;
    };
    struct LoopPosition {
        int cycle = 0;
        float local = 0.0f;  // seconds into that loop
    };

    template <class T, class Getter, class Setter>
    static void Bind(TweenRecord& record, Getter getter, Setter setter) {
        record.read = [getter = std::move(getter)]() mutable {
            return TweenTraits<T>::Pack(static_cast<T>(getter()));
        };
        record.write = [setter = std::move(setter)](const TweenValue& value) mutable {
            setter(TweenTraits<T>::Unpack(value));
        };
    }
    static void SetPunchShape(TweenRecord& record, int vibrato, float elasticity);

    TweenRecord& At(uint32_t slot) const { return chunks_[slot / kChunkSize][slot % kChunkSize]; }
    // The live record a handle names, or null.
    TweenRecord* Find(const Tween& tween) const;
    TweenRecord* FindTopLevel(const Tween& tween) const;
    bool Alive(uint32_t slot, uint32_t generation) const {
        const TweenRecord& r = At(slot);
        return r.generation == generation && r.life == TweenRecord::Life::Live;
    }

    uint32_t Allocate(TweenRecord::Kind kind);
    Tween Create(TweenRecord::Kind kind, TweenValueKind valueKind);
    void AddChunk();
    void KillRecord(uint32_t slot);
    // Puts a top-level tween that plays again back on the running list, at its place in
    // creation order.
    void Wake(uint32_t slot);
    void Sweep();

    // Sequence building.
    using Placement = Sequence::Placement;
    // Only a fresh top-level tween can join a sequence: one that has already played, or sits in
    // another sequence, would break both timelines.
    void AddTween(Sequence& sequence, Placement placement, float seconds, Tween tween);
    void Add(Sequence& sequence, Placement placement, float seconds, uint32_t childSlot);
    void AddCallback(Sequence& sequence, float seconds, TweenCallback callback);
    void AddInterval(Sequence& sequence, float seconds);
    TweenRecord* Buildable(const Sequence& sequence);

    // Playback.
    void Advance(uint32_t slot, TweenRecord& record, float delta);
    void Startup(TweenRecord& record);
    void CompleteSlot(uint32_t slot, bool thenKill);
    void RestartSlot(uint32_t slot);
    // Puts the record at `position` on its timeline (delay excluded); `atEnd` takes a position
    // on a loop boundary as the end of the loop before it rather than the start of the next.
    // A silent move fires no completion or sequence callbacks.
    void GoTo(uint32_t slot, float position, bool atEnd, bool silent);
    // A value or punch tween at `position`, with its effective loop count.
    void PlaceValue(TweenRecord& record, int loops, float position, bool atEnd);
    static LoopPosition Locate(const TweenRecord& record, int loops, float position, bool atEnd);
    void ApplyValue(TweenRecord& record, float fraction);
    void GoToInSequence(uint32_t slot, float position, bool atEnd, bool silent);
    // Moves a sequence's playhead within its current loop, updating the children it passes;
    // callbacks fire only on the way forward.
    void MovePlayhead(uint32_t slot, float to, bool silent);
    void MoveBackward(uint32_t child, float from, float to);
    // Back to the state before the first frame; children are undone last one first.
    void Rewind(uint32_t slot);
    void RewindChildren(uint32_t child);
    bool TargetsWithin(const TweenRecord& record, const void* target) const;
    bool OwnedWithin(const TweenRecord& record, const SceneObject* owner) const;
    template <class Matches>
    int KillMatching(Matches matches, bool complete);
    static int EffectiveLoops(const TweenRecord& record) {
        // A tween of no length plays once; inside a sequence an endless tween plays once, since
        // the timeline needs an end.
        if (record.duration <= 0.0f || record.loops == 0 ||
            (record.loops < 0 && record.parent != TweenRecord::kNone)) {
            return 1;
        }
        return record.loops;
    }
    static float ActiveLength(const TweenRecord& record);

    const Time& time_;
    // Fixed-size chunks so that records never move: a callback may create tweens while the
    // record that called it is still in use.
    std::vector<std::unique_ptr<TweenRecord[]>> chunks_;
    std::vector<uint32_t> freeSlots_;
    // Killed records go back to the free list only at the end of an update, when no callback of
    // theirs can be running.
    std::vector<uint32_t> dying_;
    // Top-level tweens in creation order; stale entries are swept out.
    std::vector<ActiveRef> active_;
    bool activeDirty_ = false;
    // The entries of active_ that may advance, in the same order: an update walks only these,
    // so paused tweens and finished ones that are kept cost it nothing. Entries that stopped
    // are swept out at the end of an update, once there are enough of them.
    std::vector<ActiveRef> running_;
    // Entries of running_ that stopped since its last sweep.
    size_t runningStale_ = 0;
    uint64_t nextSerial_ = 0;
    // While an update walks running_: the entry it is at, moved along when a tween woken by a
    // callback is put back before it.
    bool updating_ = false;
    size_t runCursor_ = 0;
};

}  // namespace engine
