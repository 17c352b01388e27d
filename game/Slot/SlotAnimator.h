// The visuals of one board slot: it plays the slot's animation states ("Show", "Unlock",
// "Hidden", "Locked", "Free") and has the slot show the look of its state (the usable pad or the
// plot) whenever it moves the slot on. The ends of "Show" and "Unlock" move the slot
// on to its next state. SlotController drives it; it sits beside the slot's animator.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

class SlotController;

namespace engine {
class Animator;
}

class SlotAnimator : public engine::Component {
public:
    static const int32_t ShowAnimation;
    static const int32_t UnlockAnimation;
    static const int32_t HiddenAnimation;
    static const int32_t LockedAnimation;
    static const int32_t FreeAnimation;

    // Finds the animator on its own object and plays the state the slot starts in.
    void Initialize(SlotController& controller);
    // "Free" for a usable slot, "Locked" for a plot; a hidden slot plays nothing.
    void UpdateAnimation();
    void Hide();
    // Reveals a hidden slot; a visible one is left as it is.
    void Show();
    void Unlock();

    void OnShowAnimationFinished();
    void OnUnlockAnimationFinished();

    bool IsVisible() const { return isVisible_; }
    // "Unlock" plays: the plot is bought and turns free at its end.
    bool IsUnlocking() const;

private:
    void Play(int32_t state);
    void OnClipEnded(int32_t state);

    bool isVisible_ = false;
    engine::Animator* animator_ = nullptr;
    SlotController* controller_ = nullptr;
};
