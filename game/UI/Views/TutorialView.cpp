/*
 * Connects the close button, page swiper and arrows to the view's life cycle, and sends a press of
 * the close button back to the settings. Without parts the hooks do nothing to the controls.
 */
#include "game/UI/Views/TutorialView.h"

#include "game/UI/Buttons/PressableButton.h"
#include "game/UI/Tutorial/ArrowGroup.h"
#include "game/UI/Tutorial/PageSwiper.h"
#include "game/UI/Views/ViewManager.h"

void TutorialView::SetParts(UI::Buttons::PressableButton& closeButton,
                            UI::Tutorial::PageSwiper& pageSwiper,
                            UI::Tutorial::ArrowGroup& arrowGroup) {
    closeButton_ = &closeButton;
    pageSwiper_ = &pageSwiper;
    arrowGroup_ = &arrowGroup;
}

void TutorialView::OnCloseButtonPressed() {
    Close();
    ViewManager::Instance()->Open(ViewType::Settings);
}

void TutorialView::LoadView() {
    // Checking one pointer covers all three, because SetParts takes references and sets them
    // together.
    if (closeButton_ == nullptr) {
        return;
    }
    closeButton_->Initialize();
    pageSwiper_->Initialize();
    arrowGroup_->Initialize();
}

// Called before LoadView, so the parts must be given before the view manager initializes.
void TutorialView::RegisterEvents() {
    if (closeButton_ != nullptr) {
        closeClicked_ = closeButton_->OnClick.Subscribe([this] { OnCloseButtonPressed(); });
    }
}

void TutorialView::UnregisterEvents() {
    closeClicked_.Disconnect();
}

void TutorialView::OnBeingOpen() {
    if (closeButton_ == nullptr) {
        return;
    }
    // The pages are reset before the close button accepts input, so a reopened view does not show
    // the page it was left on.
    pageSwiper_->ResetToDefault();
    closeButton_->PrepareButton();
    closeButton_->SetInteractable(true);
}

void TutorialView::OnBeingClosed() {
    if (closeButton_ != nullptr) {
        closeButton_->SetInteractable(false);
    }
}
