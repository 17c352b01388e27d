/*
 * Keeps the current page in index_ and slides the parent of all pages so that this page lies in
 * view. Arrow steps and finished drags both go through SetIndex, which tells the listeners, and
 * UpdateLocation, which moves the row and the lit dot. ResetPages limits the active pages to the
 * current one and its neighbours. Initialize has to run first, since it reads the page list and
 * the page width that the rest relies on.
 */
#include "game/UI/Tutorial/PageSwiper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/PointerEventData.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Audio/AudioManager.h"
#include "game/UI/Tutorial/IndicatorGroup.h"

namespace UI::Tutorial {

void PageSwiper::Initialize() {
    engine::SceneObject& row = pagesParent_->Object();
    pageCount_ = static_cast<int>(row.Children().size());
    width_ = pagesParent_->Size().x;
    pages_.assign(row.Children().begin(), row.Children().end());
    for (int i = 0; i < pageCount_; ++i) {
        // At width 800 the pages lie at 0, 800 and 1600, so moving the row to -800 brings page 1
        // into view.
        pages_[static_cast<size_t>(i)]->GetTransform().SetLocalPosition(
            {width_ * static_cast<float>(i), 0.0f, 0.0f});
    }
    indicatorGroup_->Initialize(pageCount_);
    ResetToDefault();
}

void PageSwiper::ResetToDefault() {
    SetIndex(0);
    ResetPages();
    // Reset before UpdateLocation, whose ShowIndicator(0) then finds dot 0 already lit and starts
    // no fade.
    indicatorGroup_->ResetToDefault();
    UpdateLocation(false);
}

void PageSwiper::SwipeRight() {
    if (index_ < pageCount_ - 1) {
        SetIndex(index_ + 1);
        // The page being left is a neighbour of the new one, so both stay active while the row
        // slides.
        ResetPages();
        UpdateLocation(true);
    }
}

void PageSwiper::SwipeLeft() {
    if (index_ > 0) {
        SetIndex(index_ - 1);
        ResetPages();
        UpdateLocation(true);
    }
}

void PageSwiper::OnBeginDrag(const engine::PointerEventData&) {
    // A snap still running would pull the row away from the finger at every tween step.
    moveTween_.Kill();
    // The killed snap no longer reaches its completion, so the pages it would have switched are
    // set here.
    ResetPages();
}

void PageSwiper::OnDrag(const engine::PointerEventData& data) {
    engine::Transform& row = pagesParent_->GetTransform();
    // Measured from the resting place, not from the last position, so drag events don't add up
    // errors.
    row.SetLocalPosition({location_.x - DragOffset(data), location_.y, row.LocalPosition().z});
}

void PageSwiper::OnEndDrag(const engine::PointerEventData& data) {
    const int before = index_;
    // At width 800, an offset of 200 gives 0.25 and turns the page at a threshold of 0.2, while
    // 100 gives 0.125 and snaps back. A zero width counts as no swipe.
    const float swipe = width_ > 0.0f ? DragOffset(data) / width_ : 0.0f;
    if (std::fabs(swipe) >= settings_.swipeThreshold) {
        // The finger moved left: the row follows it to the next page.
        if (swipe > 0.0f) {
            SetIndex(std::min(index_ + 1, pageCount_ - 1));
        } else {
            SetIndex(std::max(index_ - 1, 0));
        }
    }
    UpdateLocation(true);
    // A swipe past either end is clamped to the same page, so it snaps back without the sound.
    if (index_ != before) {
        AudioManager::Play(settings_.swipingSound);
    }
}

void PageSwiper::OnDestroy() {
    if (engine::Runtime::HasCurrent()) {
        // The snap's completion calls back into this object, so it must not outlive it.
        moveTween_.Kill();
    }
}

void PageSwiper::SetIndex(int index) {
    // Stored before the event, so listeners already read the new Index(), though the row has not
    // moved yet.
    index_ = index;
    OnIndexChanged.Raise(index);
}

void PageSwiper::ResetPages() {
    for (engine::SceneObject* page : pages_) {
        page->SetActive(false);
    }
    if (index_ > 0) {
        pages_[static_cast<size_t>(index_ - 1)]->SetActive(true);
    }
    if (index_ < pageCount_ - 1) {
        pages_[static_cast<size_t>(index_ + 1)]->SetActive(true);
    }
    if (index_ >= 0 && index_ < pageCount_) {
        pages_[static_cast<size_t>(index_)]->SetActive(true);
    }
}

void PageSwiper::UpdateLocation(bool animate) {
    // location_ takes the target at once, even while the row is still sliding; the next drag
    // measures from it.
    location_ = {-width_ * static_cast<float>(index_), 0.0f};
    engine::Transform& row = pagesParent_->GetTransform();
    const engine::Vector3 target{location_.x, location_.y, row.LocalPosition().z};
    if (animate) {
        moveTween_.Kill();
        moveTween_ = engine::Runtime::Current()
                         .Tweens()
                         .MoveLocal(row, target, settings_.moveDuration)
                         .SetEase(settings_.moveEasing)
                         .SetUpdate(engine::TimeStream::Unscaled)
                         .OnComplete([this] { ResetPages(); });
    } else {
        row.SetLocalPosition(target);
    }
    indicatorGroup_->ShowIndicator(index_);
}

float PageSwiper::DragOffset(const engine::PointerEventData& data) const {
    // The finger moves in screen pixels and the row in canvas units: converted, the page stays
    // under the finger at any window size.
    const engine::Canvas* canvas = engine::Canvas::RootCanvasOf(Object());
    const float pixelsPerUnit =
        canvas != nullptr && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    // Positive when the finger moved left: pressed at 600 and now at 400 with a scale of 2 gives
    // 100 units.
    return (data.pressPosition.x - data.position.x) / pixelsPerUnit;
}

}  // namespace UI::Tutorial
