/*
 * Turns calls on a tween handle into changes of the record behind it. Setters look the record up
 * and write into it directly, doing nothing when the handle is stale; controls and queries go to
 * the manager, which also has to keep its lists in step. Setters that affect timing use Unnested,
 * because a sequence has already reserved a fixed span for its items.
 */
#include "engine/tween/Tween.h"

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {

TweenRecord* Tween::Record() const {
    return manager_ ? manager_->Find(*this) : nullptr;
}

TweenRecord* Tween::Unnested() const {
    TweenRecord* record = Record();
    return record != nullptr && record->parent == TweenRecord::kNone ? record : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* record = Record()) {
        record->ease = ease;
        // Eased prefers a curve whenever one is set, so it must be cleared for the named ease to
        // take effect.
        record->curve = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(const Curve& curve) {
    if (TweenRecord* record = Record()) {
        // Only the address is kept, and it is read whenever a value is applied.
        record->curve = &curve;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenRecord* record = Unnested()) {
        record->delay = seconds;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenRecord* record = Unnested()) {
        record->loops = loops;
        record->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(TimeStream stream) {
    if (TweenRecord* record = Record()) {
        record->stream = stream;
    }
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    // Once started, Startup has already turned a speed into a duration, so the flag could no
    // longer be honoured.
    if (TweenRecord* record = Unnested(); record != nullptr && !record->started) {
        record->speedBased = speedBased;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenRecord* record = Record()) {
        record->autoKill = autoKill;
    }
    return *this;
}

Tween& Tween::SetTarget(const Component* target) {
    // The owner is stored beside the target so that KillOwnedBy can find the tween by its object,
    // while KillAll matches the target pointer itself.
    return SetTarget(target, target != nullptr ? &target->Object() : nullptr);
}

Tween& Tween::SetTarget(const Transform* target) {
    return SetTarget(target, target != nullptr ? &target->Owner() : nullptr);
}

Tween& Tween::SetTarget(const void* target, const SceneObject* owner) {
    if (TweenRecord* record = Record()) {
        record->target = target;
        record->owner = owner;
    }
    return *this;
}

// Ignored for sequences and punches, for a value of another kind than the tween's, and once the
// tween has started.
Tween& Tween::SetFrom(TweenValueKind kind, const TweenValue& value) {
    TweenRecord* record = Record();
    if (record == nullptr || record->kind != TweenRecord::Kind::Value ||
        record->valueKind != kind || record->started) {
        return *this;
    }
    record->start = value;
    // Keeps Startup from replacing this start with the current value.
    record->hasFrom = true;
    // Applied now, so the target does not show its old value during a delay.
    record->write(value);
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
    if (TweenRecord* record = Record()) {
        record->onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    if (TweenRecord* record = Record()) {
        record->onComplete = std::move(callback);
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (manager_ != nullptr) {
        manager_->Kill(*this, complete);
    }
}

void Tween::Complete() {
    if (manager_ != nullptr) {
        manager_->Complete(*this);
    }
}

void Tween::Pause() {
    if (manager_ != nullptr) {
        manager_->Pause(*this);
    }
}

void Tween::Play() {
    if (manager_ != nullptr) {
        manager_->Play(*this);
    }
}

void Tween::Restart() {
    if (manager_ != nullptr) {
        manager_->Restart(*this);
    }
}

bool Tween::IsActive() const {
    return manager_ != nullptr && manager_->IsActive(*this);
}

bool Tween::IsPlaying() const {
    return manager_ != nullptr && manager_->IsPlaying(*this);
}

bool Tween::IsComplete() const {
    return manager_ != nullptr && manager_->IsComplete(*this);
}

}  // namespace engine
