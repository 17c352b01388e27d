/*
 * Connects the two arrow buttons to the PageSwiper in both directions: a click steps the swiper,
 * and each index it raises decides which arrow is blocked. Initialize sets no blocked state
 * itself, so it has to subscribe before the swiper raises its first index for page 0 to block the
 * left arrow.
 */
#include "game/UI/Tutorial/ArrowGroup.h"

#include <algorithm>

#include "game/UI/Buttons/PressableButton.h"
#include "game/UI/Tutorial/PageSwiper.h"

namespace UI::Tutorial {

void ArrowGroup::Initialize() {
    leftArrow_->Initialize();
    rightArrow_->Initialize();
    leftArrow_->SetClickSound(settings_.clickSound);
    rightArrow_->SetClickSound(settings_.clickSound);
    clickScale_ = std::max(leftArrow_->GetClickScale(), rightArrow_->GetClickScale());
    leftClicked_ = leftArrow_->OnClick.Subscribe([this] { swiper_->SwipeLeft(); });
    rightClicked_ = rightArrow_->OnClick.Subscribe([this] { swiper_->SwipeRight(); });
    indexChanged_ =
        swiper_->OnIndexChanged.Subscribe([this](int index) { UpdateInteractability(index); });
}

void ArrowGroup::UpdateInteractability(int index) {
    // With three pages, index 0 blocks the left arrow, 1 blocks neither and 2 blocks the right
    // one.
    SetBlocked(*leftArrow_, index == 0);
    SetBlocked(*rightArrow_, index != 0 && index + 1 == swiper_->PageCount());
}

void ArrowGroup::SetBlocked(Buttons::PressableButton& arrow, bool blocked) const {
    if (settings_.changeInteractability) {
        arrow.SetInteractable(!blocked);
    } else if (blocked) {
        // The arrow still raises its click here; SwipeLeft and SwipeRight ignore a step past the
        // end.
        arrow.SetClickScale(1.0f);
        arrow.SetClickSound(settings_.blockSound);
    } else {
        arrow.SetClickScale(clickScale_);
        arrow.SetClickSound(settings_.clickSound);
    }
}

}  // namespace UI::Tutorial
