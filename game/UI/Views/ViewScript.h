// Base of every view: a full-screen panel or banner under the views parent that opens and closes
// with its "Open" and "Close" animation states and reports both through its events. The
// ViewManager initializes each view once and keeps one open view per group; other systems open
// views through it, and views close themselves (close buttons, timed banners).
#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/UI/Views/ViewGroup.h"
#include "game/UI/Views/ViewType.h"

namespace engine {
class Animator;
}

class ViewManager;

class ViewScript : public engine::Component {
public:
    // Raised by Open once the view is its group's open view, before its data is refreshed.
    engine::Event<> OnViewOpened;
    // Raised when the close animation has ended.
    engine::Event<> OnViewClosed;
    // Raised by Close as it starts; ForceClose does not raise it.
    engine::Event<> OnSubmitted;

    static const int32_t OpenAnimation;
    static const int32_t CloseAnimation;

    virtual ViewType Type() const = 0;
    virtual ViewGroup Group() const = 0;

    // Called once by the view manager that keeps the view.
    void Initialize(ViewManager& viewManager);

    void Open();
    void Close();
    // Closes at once: no animation, and neither OnSubmitted nor OnViewClosed.
    void ForceClose();

    // From a successful Open until Close or ForceClose.
    bool IsOpen() const { return isActive_; }

    void OnDestroy() override { UnregisterEvents(); }

protected:
    // Whether the game pauses while the view is open, with the view as the holder.
    virtual bool Pause() const { return false; }
    virtual void LoadView() {}
    virtual void RegisterEvents() {}
    virtual void UnregisterEvents() {}
    // Refreshes the shown data just before the view becomes visible.
    virtual void UpdateData() {}
    virtual void OnBeingOpen() {}
    virtual void OnBeingClosed() {}
    virtual void OnOpenAnimationEnded() {}
    virtual void OnCloseAnimationEnded();

    ViewManager* GetViewManager() const { return viewManager_; }

private:
    void PlayState(int32_t stateHash);
    void OnClipEnded(int32_t stateHash);

    bool isActive_ = false;
    engine::Animator* animator_ = nullptr;
    ViewManager* viewManager_ = nullptr;
};
