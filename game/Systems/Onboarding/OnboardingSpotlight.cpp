/*
 * Fades the ring, the darkening and, if present, the band's copy in one sequence, so their alphas
 * stay in step. The SetTo calls run Show first, which restarts the fade from zero, and then move
 * the ring to its target. Hide clears shown_ at once but switches the objects off only when the
 * fade completes. Stopping the old fade before building a new one keeps an earlier hide from
 * switching off a newer show.
 */
#include "game/Systems/Onboarding/OnboardingSpotlight.h"

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Systems/InputManager.h"
#include "game/Systems/Onboarding/OnboardingSettings.h"

namespace {

engine::TweenManager& Tweens() {
    return engine::Runtime::Current().Tweens();
}

}  // namespace

OnboardingSpotlight::OnboardingSpotlight(const OnboardingSpotlightSettings& settings, Parts parts)
    : settings_(settings), parts_(parts) {}

void OnboardingSpotlight::Show() {
    StopFadeTween();
    shown_ = true;
    Object().SetActive(true);
    // OnHidden switches off the darkening and its copy as objects of their own, so activating the
    // spotlight alone would not bring them back.
    SetDarkenActive(true);
    parts_.image->color.a = 0.0f;
    parts_.darken->color.a = 0.0f;
    fadeTween_ = Tweens().CreateSequence();
    fadeTween_.Append(FadeTo(*parts_.image, settings_.alpha, settings_.showDuration))
        .Join(FadeTo(*parts_.darken, settings_.alpha, settings_.showDuration));
    if (parts_.bandDarken != nullptr) {
        parts_.bandDarken->color.a = 0.0f;
        fadeTween_.Join(FadeTo(*parts_.bandDarken, settings_.alpha, settings_.showDuration));
    }
    fadeTween_.SetEase(settings_.showEasing).SetUpdate(engine::TimeStream::Unscaled);
}

void OnboardingSpotlight::Hide() {
    StopFadeTween();
    shown_ = false;
    fadeTween_ = Tweens().CreateSequence();
    // No start value is set, so a hide during the fade-in continues from the current alpha: from
    // 0.3, say, down to 0 over the full hideDuration.
    fadeTween_.Append(FadeTo(*parts_.image, 0.0f, settings_.hideDuration))
        .Join(FadeTo(*parts_.darken, 0.0f, settings_.hideDuration));
    if (parts_.bandDarken != nullptr) {
        fadeTween_.Join(FadeTo(*parts_.bandDarken, 0.0f, settings_.hideDuration));
    }
    fadeTween_.SetEase(settings_.hideEasing)
        .SetUpdate(engine::TimeStream::Unscaled)
        .OnComplete([this] { OnHidden(); });
}

void OnboardingSpotlight::SetToButton() {
    Show();
    LoadButtonOffset();
}

void OnboardingSpotlight::SetToDrag() {
    Show();
    LoadDragOffset();
}

void OnboardingSpotlight::SetToStarter() {
    Show();
    LoadStarterOffset();
}

void OnboardingSpotlight::SetToDrop(engine::Transform& drop) {
    Show();
    // A box has no designer offset, so the ring is placed exactly on it.
    PlaceAt(InputManager::GetPositionInCanvas(drop, *parts_.canvasRect));
}

void OnboardingSpotlight::SetToCenter() {
    Show();
    // The centre is the world origin as the camera sees it, not half the canvas size.
    PlaceAt(GetPositionInCanvas(engine::Vector3{}));
}

void OnboardingSpotlight::OnHidden() {
    Object().SetActive(false);
    SetDarkenActive(false);
}

void OnboardingSpotlight::SetDarkenActive(bool active) {
    parts_.darken->Object().SetActive(active);
    if (parts_.bandDarken != nullptr) {
        parts_.bandDarken->Object().SetActive(active);
    }
}

void OnboardingSpotlight::StopFadeTween() {
    fadeTween_.Kill();
}

void OnboardingSpotlight::LoadButtonOffset() {
    PlaceAt(*parts_.towerButton, settings_.buttonOffset);
}

void OnboardingSpotlight::LoadDragOffset() {
    PlaceAt(*parts_.dragSlot, settings_.dragOffset);
}

void OnboardingSpotlight::LoadStarterOffset() {
    PlaceAt(*parts_.waveStarter, settings_.starterOffset);
}

void OnboardingSpotlight::PlaceAt(const engine::Transform& target, engine::Vector3 offset) {
    PlaceAt(InputManager::GetPositionInCanvas(target, *parts_.canvasRect) + offset.XY());
}

void OnboardingSpotlight::PlaceAt(engine::Vector2 canvasPosition) {
    parts_.rect->SetAnchoredPosition(canvasPosition);
    if (parts_.bandDarken != nullptr) {
        // This has to follow the move of the rect: the darkening is a child and has moved with it
        // by now, while the copy has to be given the new world position.
        parts_.bandDarken->GetTransform().SetPosition(parts_.darken->GetTransform().Position());
    }
}

engine::Vector2 OnboardingSpotlight::GetPositionInCanvas(engine::Vector3 world) const {
    return InputManager::GetPositionInCanvas(world, *parts_.canvasRect);
}

// The lambdas run after this call has returned and hold a bare pointer, so the image has to
// outlive the fade.
engine::Tween OnboardingSpotlight::FadeTo(engine::Image& image, float alpha, float duration) {
    engine::Image* target = &image;
    return Tweens()
        .To<float>([target] { return target->color.a; },
                   [target](float value) { target->color.a = value; }, alpha, duration)
        .SetTarget(target);
}
