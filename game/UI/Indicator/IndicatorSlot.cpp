/*
 * Animates one marker with tweens that are grouped by the object they write: the rectangle for the
 * position, the transform for the scale, the alpha group for the fade. SkipAnimations finds the
 * running ones by these targets. Until Initialize has run the component pointers are null, so
 * MoveTo and FadeIn do nothing and FadeOut hides the slot at once.
 */
#include "game/UI/Indicator/IndicatorSlot.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/UI/Indicator/IndicatorSettings.h"

namespace UI::Indicator {

void IndicatorSlot::Initialize(const IndicatorSettings& settings) {
    settings_ = &settings;
    rectTransform_ = Object().GetComponent<engine::RectTransform>();
    canvasGroup_ = Object().GetComponent<engine::CanvasGroup>();
}

// The number is written for a boss wave too and only its object is switched off, so label and
// skull never show together.
void IndicatorSlot::SetData(int wave, bool isBoss) {
    if (text_ != nullptr) {
        text_->text = std::to_string(wave);
        text_->Object().SetActive(!isBoss);
    }
    if (skull_ != nullptr) {
        skull_->SetActive(isBoss);
    }
}

// The target's position and scale are read once, at the call, and not followed afterwards. Slot 4
// can therefore aim at slot 3 while slot 3 is sent on to slot 2, provided no earlier move is still
// under way.
void IndicatorSlot::MoveTo(const IndicatorSlot& target, bool centerEase) {
    if (rectTransform_ == nullptr || target.rectTransform_ == nullptr) {
        return;
    }
    engine::TweenManager& tweens = engine::Runtime::Current().Tweens();
    // The lambdas capture the rectangle and not the slot, so the tween needs only the rectangle to
    // stay alive.
    engine::RectTransform* rect = rectTransform_;
    tweens
        .To<engine::Vector2>([rect] { return rect->AnchoredPosition(); },
                             [rect](engine::Vector2 value) { rect->SetAnchoredPosition(value); },
                             target.rectTransform_->AnchoredPosition(), settings_->duration)
        .SetTarget(rect)
        .SetEase(settings_->easing)
        .SetUpdate(engine::TimeStream::Unscaled);
    engine::Tween scale =
        tweens.Scale(GetTransform(), target.GetTransform().LocalScale(), settings_->duration);
    scale.SetUpdate(engine::TimeStream::Unscaled);
    // WaveIndicator asks for the curve when slot 3 moves to place 2 on a forward slide, and when
    // slot 1 does on a backward one.
    if (centerEase) {
        scale.SetEase(settings_->centerScaling);
    } else {
        scale.SetEase(settings_->easing);
    }
}

// Used for the marker that jumps from one hidden end to the other. The scale is copied even when a
// rectangle is missing.
void IndicatorSlot::MoveToWithoutAnimation(const IndicatorSlot& target) {
    if (rectTransform_ != nullptr && target.rectTransform_ != nullptr) {
        rectTransform_->SetAnchoredPosition(target.rectTransform_->AnchoredPosition());
    }
    GetTransform().SetLocalScale(target.GetTransform().LocalScale());
}

void IndicatorSlot::FadeIn() {
    if (canvasGroup_ == nullptr) {
        return;
    }
    engine::CanvasGroup* group = canvasGroup_;
    engine::Runtime::Current()
        .Tweens()
        .To<float>([group] { return group->alpha; }, [group](float value) { group->alpha = value; },
                   1.0f, settings_->duration)
        .SetTarget(group)
        .SetEase(settings_->easing)
        .SetUpdate(engine::TimeStream::Unscaled);
}

// Deactivation waits for the tween to complete, since hiding the object earlier would cut the fade
// short.
void IndicatorSlot::FadeOut() {
    if (canvasGroup_ == nullptr) {
        Deactivate();
        return;
    }
    engine::CanvasGroup* group = canvasGroup_;
    engine::Runtime::Current()
        .Tweens()
        .To<float>([group] { return group->alpha; }, [group](float value) { group->alpha = value; },
                   0.0f, settings_->duration)
        .SetTarget(group)
        .SetEase(settings_->easing)
        .SetUpdate(engine::TimeStream::Unscaled)
        .OnComplete([this] { Deactivate(); });
}

void IndicatorSlot::Activate() {
    Object().SetActive(true);
}

void IndicatorSlot::Deactivate() {
    Object().SetActive(false);
}

// WaveIndicator calls this on every slot before a slide, so that MoveTo reads resting places and
// not points halfway.
void IndicatorSlot::SkipAnimations() {
    engine::TweenManager& tweens = engine::Runtime::Current().Tweens();
    // A null target would name every tween that has none.
    if (rectTransform_ != nullptr) {
        tweens.CompleteAll(rectTransform_);
    }
    tweens.CompleteAll(&GetTransform());
    if (canvasGroup_ != nullptr) {
        tweens.CompleteAll(canvasGroup_);
    }
}

void IndicatorSlot::OnDestroy() {
    engine::TweenManager& tweens = engine::Runtime::Current().Tweens();
    if (rectTransform_ != nullptr) {
        tweens.KillAll(rectTransform_);
    }
    if (canvasGroup_ != nullptr) {
        tweens.KillAll(canvasGroup_);
    }
}

}  // namespace UI::Indicator
