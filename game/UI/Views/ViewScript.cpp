/*
 * Runs the life of a view between its manager, its animator and the hooks of derived views. The
 * open flag and the group change as soon as Open or Close is called, while the end hooks wait for
 * the clip to end, so a closing view can still be visible when it no longer counts as open. Both
 * the animator's handler and the path without an animator lead to OnClipEnded.
 */
#include "game/UI/Views/ViewScript.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/Systems/TimeManager.h"
#include "game/UI/Views/ViewManager.h"

const int32_t ViewScript::OpenAnimation = engine::Animator::StringToHash("Open");
const int32_t ViewScript::CloseAnimation = engine::Animator::StringToHash("Close");

void ViewScript::Initialize(ViewManager& viewManager) {
    viewManager_ = &viewManager;
    animator_ = Object().GetComponent<engine::Animator>();
    if (animator_ != nullptr) {
        animator_->SetClipEndHandler(
            [this](const engine::AnimationState& state) { OnClipEnded(state.hash); });
    } else {
        Object().GetRuntime().GetLog().Error("View \"" + Object().Name() +
                                             "\" has no animator; it opens and closes at once");
    }
    RegisterEvents();
    LoadView();
}

// Does nothing while the group shows another view; ViewManager::Open closes that one first. The
// group is claimed before OnViewOpened is raised, so listeners already find this view in it.
void ViewScript::Open() {
    // A view that its manager skipped (a second view of a type) is never opened.
    if (viewManager_ == nullptr || isActive_ || !viewManager_->CanOpen(*this)) {
        return;
    }
    viewManager_->OnViewOpened(*this);
    OnViewOpened.Raise();
    UpdateData();
    isActive_ = true;
    Object().SetActive(true);
    // Without an animator this call runs OnOpenAnimationEnded right here, before the pause and
    // OnBeingOpen.
    PlayState(OpenAnimation);
    if (Pause()) {
        TimeManager::Pause(this);
    }
    OnBeingOpen();
}

void ViewScript::Close() {
    if (viewManager_ == nullptr || !isActive_) {
        return;
    }
    isActive_ = false;
    OnSubmitted.Raise();
    // The group is free at once, before the close animation runs.
    viewManager_->OnViewClosed(*this);
    if (Pause()) {
        TimeManager::Resume(this);
    }
    PlayState(CloseAnimation);
    OnBeingClosed();
}

// Unlike Close, it does not ask whether the view is open, so it also cuts short a close animation
// that is still running.
void ViewScript::ForceClose() {
    if (viewManager_ == nullptr) {
        return;
    }
    isActive_ = false;
    viewManager_->OnViewClosed(*this);
    if (Pause()) {
        TimeManager::Resume(this);
    }
    OnBeingClosed();
    StopAllRoutines();
    Object().SetActive(false);
}

// An override that does not call this version must raise OnViewClosed and deactivate the object
// itself.
void ViewScript::OnCloseAnimationEnded() {
    OnViewClosed.Raise();
    Object().SetActive(false);
}

void ViewScript::PlayState(int32_t stateHash) {
    if (animator_ != nullptr) {
        animator_->Play(stateHash);
    } else {
        // Without an animator the view behaves as if its clips had no length.
        OnClipEnded(stateHash);
    }
}

// Clips other than these two end without effect.
void ViewScript::OnClipEnded(int32_t stateHash) {
    if (stateHash == OpenAnimation) {
        OnOpenAnimationEnded();
    } else if (stateHash == CloseAnimation) {
        OnCloseAnimationEnded();
    }
}
