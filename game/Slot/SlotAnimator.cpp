#include "game/Slot/SlotAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/Slot/SlotController.h"

const int32_t SlotAnimator::ShowAnimation = engine::Animator::StringToHash("Show");
const int32_t SlotAnimator::UnlockAnimation = engine::Animator::StringToHash("Unlock");
const int32_t SlotAnimator::HiddenAnimation = engine::Animator::StringToHash("Hidden");
const int32_t SlotAnimator::LockedAnimation = engine::Animator::StringToHash("Locked");
const int32_t SlotAnimator::FreeAnimation = engine::Animator::StringToHash("Free");

void SlotAnimator::Initialize(SlotController& controller) {
    animator_ = Object().GetComponent<engine::Animator>();
    controller_ = &controller;
    if (animator_ != nullptr) {
        animator_->SetClipEndHandler(
            [this](const engine::AnimationState& state) { OnClipEnded(state.hash); });
    }
    isVisible_ = controller.State() != SlotState::Hidden;
    UpdateAnimation();
}

// The looks follow the state at every point the animator moves the slot on: at start, when a
// revealed plot turns Locked and when a bought one turns Free. A plot pops as a plot while it
// unlocks and shows its pad once it is Free.
void SlotAnimator::UpdateAnimation() {
    controller_->SetAppearanceByState();
    switch (controller_->State()) {
        case SlotState::Free:
        case SlotState::Occupied:
            Play(FreeAnimation);
            break;
        case SlotState::Locked:
            Play(LockedAnimation);
            break;
        case SlotState::Hidden:
            break;
    }
}

void SlotAnimator::Hide() {
    isVisible_ = false;
    Play(HiddenAnimation);
}

void SlotAnimator::Show() {
    if (isVisible_) {
        return;
    }
    Object().SetActive(true);
    controller_->SetAppearanceByState();
    Play(ShowAnimation);
    isVisible_ = true;
}

void SlotAnimator::Unlock() {
    Play(UnlockAnimation);
}

bool SlotAnimator::IsUnlocking() const {
    return animator_ != nullptr && animator_->IsInState(UnlockAnimation) && animator_->IsPlaying();
}

void SlotAnimator::OnShowAnimationFinished() {
    controller_->ChangeState(SlotState::Locked);
    UpdateAnimation();
}

// A tower or powerup put on the plot while the clip played has made it Occupied already; the
// clip's end must not call a taken slot free.
void SlotAnimator::OnUnlockAnimationFinished() {
    if (controller_->State() == SlotState::Locked) {
        controller_->ChangeState(SlotState::Free);
    }
    UpdateAnimation();
}

void SlotAnimator::Play(int32_t state) {
    if (animator_ != nullptr) {
        animator_->Play(state);
    }
}

// The clips' end events: only "Show" and "Unlock" carry the slot on.
void SlotAnimator::OnClipEnded(int32_t state) {
    if (state == ShowAnimation) {
        OnShowAnimationFinished();
    } else if (state == UnlockAnimation) {
        OnUnlockAnimationFinished();
    }
}
