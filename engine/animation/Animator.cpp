/*
 * Runs one state at a time: the Play overloads look the state up in the shared controller, Enter
 * sets the clock and writes the first pose, and Tick moves the clock on and writes the next. Apply
 * computes each pose from the rest pose captured at the first successful Play, never from the
 * previous frame, so errors do not build up. The clip end handler runs last in Tick, because it
 * may change the state.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : updateMode(controller->DefaultUpdateMode()), controller_(std::move(controller)) {}

bool Animator::Play(std::string_view state) {
    const AnimationState* found = controller_->Find(state);
    // The null check matters before the first Play, when an unknown name and the current state are
    // both null and would compare equal.
    if (found != nullptr && found == state_ && !ended_) {
        return true;
    }
    return Enter(found, state, 0.0f);
}

bool Animator::Play(int32_t stateHash) {
    const AnimationState* found = controller_->Find(stateHash);
    if (found != nullptr && found == state_ && !ended_) {
        return true;
    }
    return Enter(found, stateHash, 0.0f);
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    // No test for a running state here, so asking for the current one restarts it at the given
    // time.
    return Enter(controller_->Find(state), state, normalizedTime);
}

bool Animator::Play(int32_t stateHash, float normalizedTime) {
    return Enter(controller_->Find(stateHash), stateHash, normalizedTime);
}

float Animator::NormalizedTime() const {
    if (state_ == nullptr) {
        return 0.0f;
    }
    const float length = state_->clip.Length();
    // Also keeps a clip of length 0 out of the division below.
    if (ended_ || length <= 0.0f) {
        return 1.0f;
    }
    return time_ / length;
}

void Animator::Tick() {
    if (state_ == nullptr || ended_) {
        return;
    }
    const Time& clock = Object().GetRuntime().GetTime();
    time_ += updateMode == UpdateMode::Unscaled ? clock.UnscaledDeltaTime() : clock.DeltaTime();
    const float length = state_->clip.Length();
    if (time_ < length) {
        Apply(time_);
        return;
    }
    if (state_->loop && length > 0.0f) {
        // Keeps the overshoot so the loop stays in time: with length 0.5, a time of 1.3 becomes
        // 0.3. The handler still runs once for that tick, though two ends were passed. A looping
        // clip of length 0 takes the other branch, as fmod by 0 gives no number.
        time_ = std::fmod(time_, length);
    } else {
        // A state that plays once holds its last frame.
        time_ = length;
        ended_ = true;
    }
    // The pose is written before the handler runs; the other way round, it could overwrite the
    // start of a state the handler plays.
    Apply(time_);
    if (clipEndHandler_) {
        // A copy: the handler may replace itself while it runs.
        const auto handler = clipEndHandler_;
        handler(*state_);
    }
}

// The captured rest pose and both callbacks survive, so a Play after reactivation measures from
// the same rest pose as before.
void Animator::OnDisable() {
    state_ = nullptr;
    time_ = 0.0f;
    ended_ = false;
}

// The name of a state asked by hash is written only when it is missing: a play in the middle of
// a frame builds no text.
bool Animator::Enter(const AnimationState* state, int32_t askedHash, float normalizedTime) {
    if (state == nullptr) {
        ReportMissing("hash " + std::to_string(askedHash));
        return false;
    }
    // The state is known to exist here, so the empty name is never reported.
    return Enter(state, std::string_view{}, normalizedTime);
}

void Animator::ReportMissing(std::string_view asked) {
    Object().GetRuntime().GetLog().Error("Animator on \"" + Object().Name() + "\" has no state " +
                                         std::string(asked));
}

bool Animator::Enter(const AnimationState* state, std::string_view asked, float normalizedTime) {
    if (state == nullptr) {
        ReportMissing(asked);
        return false;
    }
    // Captured once only: a second capture in the middle of a clip would take an animated pose for
    // the rest pose, and offsets would pile up.
    if (!restCaptured_) {
        restPosition_ = GetTransform().LocalPosition();
        restScale_ = GetTransform().LocalScale();
        restCaptured_ = true;
    }
    state_ = state;
    ended_ = false;
    const float length = state->clip.Length();
    // clamp would let NaN through, so it becomes 0 first. With length 2, 0.25 starts at 0.5
    // seconds. Starting at 1 shows the last frame without marking the state ended; the next Tick
    // does that and calls the handler.
    time_ = std::clamp(std::isnan(normalizedTime) ? 0.0f : normalizedTime, 0.0f, 1.0f) * length;
    Apply(time_);
    return true;
}

void Animator::Apply(float time) {
    const AnimationClip& clip = state_->clip;
    // An axis without a track goes back to rest whenever the clip animates another axis of the
    // same vector.
    Vector3 position = restPosition_;
    Vector3 scale = restScale_;
    for (const AnimationClip::Track& track : clip.Tracks()) {
        const float value = track.curve.Evaluate(time);
        switch (track.property) {
            case AnimationClip::Property::PositionX:
                position.x = restPosition_.x + value;
                break;
            case AnimationClip::Property::PositionY:
                position.y = restPosition_.y + value;
                break;
            case AnimationClip::Property::PositionZ:
                position.z = restPosition_.z + value;
                break;
            case AnimationClip::Property::ScaleX:
                scale.x = restScale_.x * value;
                break;
            case AnimationClip::Property::ScaleY:
                scale.y = restScale_.y * value;
                break;
            case AnimationClip::Property::ScaleZ:
                scale.z = restScale_.z * value;
                break;
            case AnimationClip::Property::Scale:
                // Sets all three axes, so it replaces an earlier scale.x track, while a later one
                // replaces its x.
                scale = restScale_ * value;
                break;
            case AnimationClip::Property::Alpha:
                ApplyAlpha(value);
                break;
        }
    }
    // Only what the clip animates is written, so a clip that only fades leaves the object where
    // other code put it.
    if (clip.MovesPosition()) {
        GetTransform().SetLocalPosition(position);
    }
    if (clip.ChangesScale()) {
        GetTransform().SetLocalScale(scale);
    }
}

void Animator::ApplyAlpha(float alpha) {
    // The first target found takes the alpha and the others stay untouched; with none, the value
    // is dropped.
    if (alphaSetter_) {
        alphaSetter_(alpha);
    } else if (auto* group = Object().GetComponent<CanvasGroup>()) {
        group->alpha = alpha;
    } else if (auto* sprite = Object().GetComponent<SpriteRenderer>()) {
        sprite->color.a = alpha;
    } else if (auto* graphic = Object().GetComponent<Graphic>()) {
        graphic->color.a = alpha;
    }
}

}  // namespace engine
