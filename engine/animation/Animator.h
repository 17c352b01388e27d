// Plays the named states of an animator controller on its object: each frame's tick moves the
// state's clip on (on scaled or unscaled time) and writes its pose into the object's transform
// and alpha; at the clip's end the owner's handler hears of it. Views, the popup, the slots and
// the wave starter drive their animations through it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/animation/AnimatorController.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class Animator : public Component {
public:
    using UpdateMode = AnimatorController::UpdateMode;

    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    // Starts as the controller's default.
    UpdateMode updateMode;

    static int32_t StringToHash(std::string_view name) { return AnimationState::HashOf(name); }

    // Plays the state from its start; the state already running goes on instead of restarting
    // (once it has ended, it starts again). The pose at the start is applied at once, so nothing
    // shows its rest pose for a frame. A name the controller lacks logs one error line and
    // returns false.
    bool Play(std::string_view state);
    bool Play(int32_t stateHash);
    // Plays the state from `normalizedTime` (0 its start, 1 its end), restarting it if it runs.
    bool Play(std::string_view state, float normalizedTime);
    bool Play(int32_t stateHash, float normalizedTime);

    // Called at each clip end: once for a state that plays once, at every wrap of a looping one.
    // A state that another Play replaces before its end never calls it. The handler may play
    // another state or deactivate the object.
    void SetClipEndHandler(std::function<void(const AnimationState&)> handler) {
        clipEndHandler_ = std::move(handler);
    }
    // Where alpha tracks go. By default: the object's alpha group, else its sprite renderer's
    // colour, else its UI graphic's colour.
    void SetAlphaSetter(std::function<void(float)> setter) { alphaSetter_ = std::move(setter); }

    // The state playing or holding its last frame; nullptr before the first Play and after the
    // object was deactivated (which, as on the platforms we follow, forgets the state).
    const AnimationState* CurrentState() const { return state_; }
    bool IsInState(int32_t stateHash) const {
        return state_ != nullptr && state_->hash == stateHash;
    }
    // True while the current state has not reached its end (a looping one never does).
    bool IsPlaying() const { return state_ != nullptr && !ended_; }
    // Seconds into the current clip (within the present loop), and that as a fraction of the
    // clip's length (1 for an ended state, also of length 0).
    float StateTime() const { return time_; }
    float NormalizedTime() const;

    void Tick() override;
    void OnDisable() override;

private:
    bool Enter(const AnimationState* state, std::string_view asked, float normalizedTime);
    bool Enter(const AnimationState* state, int32_t askedHash, float normalizedTime);
    void ReportMissing(std::string_view asked);
    void Apply(float time);
    void ApplyAlpha(float alpha);

    std::shared_ptr<const AnimatorController> controller_;
    std::function<void(const AnimationState&)> clipEndHandler_;
    std::function<void(float)> alphaSetter_;
    const AnimationState* state_ = nullptr;
    float time_ = 0.0f;
    bool ended_ = false;
    // The layout's pose, captured at the first Play; clips move and scale relative to it.
    bool restCaptured_ = false;
    Vector3 restPosition_{};
    Vector3 restScale_ = Vector3::One();
};

}  // namespace engine
