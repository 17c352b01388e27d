// The tutorial pages, opened from the settings view: a row of pages swiped or stepped with two
// arrows, with a dot per page below. Holds the game paused; its close button returns to the
// settings view, the back key only closes it. Its parts are given by TutorialViewBuilder before
// the view manager loads the view.
#pragma once

#include "engine/core/Event.h"
#include "game/UI/Views/ViewScript.h"

namespace UI::Buttons {
class PressableButton;
}
namespace UI::Tutorial {
class ArrowGroup;
class PageSwiper;
}  // namespace UI::Tutorial

class TutorialView : public ViewScript {
public:
    ViewType Type() const override { return ViewType::Tutorial; }
    ViewGroup Group() const override { return ViewGroup::Focused; }

    void SetParts(UI::Buttons::PressableButton& closeButton, UI::Tutorial::PageSwiper& pageSwiper,
                  UI::Tutorial::ArrowGroup& arrowGroup);
    UI::Buttons::PressableButton* CloseButton() const { return closeButton_; }
    UI::Tutorial::PageSwiper* Swiper() const { return pageSwiper_; }
    UI::Tutorial::ArrowGroup* Arrows() const { return arrowGroup_; }

    // The close button's action: back to the settings view.
    void OnCloseButtonPressed();

protected:
    bool Pause() const override { return true; }
    void LoadView() override;
    void RegisterEvents() override;
    void UnregisterEvents() override;
    // Always opens on the first page.
    void OnBeingOpen() override;
    // The close button stops reacting, so a second tap during the close animation does nothing.
    void OnBeingClosed() override;

private:
    UI::Buttons::PressableButton* closeButton_ = nullptr;
    UI::Tutorial::PageSwiper* pageSwiper_ = nullptr;
    UI::Tutorial::ArrowGroup* arrowGroup_ = nullptr;
    engine::ScopedConnection closeClicked_;
};
