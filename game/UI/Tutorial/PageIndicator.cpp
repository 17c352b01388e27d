/*
 * Switches one dot's mark on and off, either by an alpha fade or at once. One tween handle serves
 * every fade, so each change kills the running one first. visible_ records the state being headed
 * for and changes when a fade starts, not when it ends.
 */
#include "game/UI/Tutorial/PageIndicator.h"

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"

namespace UI::Tutorial {

void PageIndicator::Initialize() {
    selected_->Object().SetActive(false);
    visible_ = false;
}

void PageIndicator::Show() {
    if (visible_) {
        return;
    }
    selected_->Object().SetActive(true);
    // A hide fade left running would switch the mark off at its end, although the dot is shown
    // again.
    animation_.Kill();
    Fade(0.0f, 1.0f, fadeDuration_, false);
    visible_ = true;
}

void PageIndicator::Hide() {
    if (!visible_) {
        return;
    }
    animation_.Kill();
    Fade(1.0f, 0.0f, fadeDuration_, true);
    visible_ = false;
}

void PageIndicator::ForceShow() {
    animation_.Kill();
    selected_->Object().SetActive(true);
    // A fade of no length: the mark is fully shown at this frame's tween step.
    Fade(selected_->color.a, 1.0f, 0.0f, false);
    visible_ = true;
}

void PageIndicator::ForceHide() {
    animation_.Kill();
    // The alpha stays where it was; both ways of showing the mark bring it back to 1.
    selected_->Object().SetActive(false);
    visible_ = false;
}

void PageIndicator::OnDestroy() {
    if (engine::Runtime::HasCurrent()) {
        animation_.Kill();
    }
}

void PageIndicator::Fade(float from, float to, float duration, bool hideAtEnd) {
    engine::Graphic* mark = selected_;
    animation_ = engine::Runtime::Current()
                     .Tweens()
                     .To<float>([mark] { return mark->color.a; },
                                [mark](float alpha) { mark->color.a = alpha; }, to, duration)
                     .From(from)
                     .SetTarget(mark)
                     .SetUpdate(engine::TimeStream::Unscaled);
    if (hideAtEnd) {
        // Only a hiding fade switches the object off, and only at its end, so the mark stays drawn
        // while it fades.
        animation_.OnComplete([mark] { mark->Object().SetActive(false); });
    }
}

}  // namespace UI::Tutorial
