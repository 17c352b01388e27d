// The onboarding's spotlight: a light ring over the target and a darkening of the rest of the
// screen, which fade in together at the target and out together. It lives on the onboarding
// overlay and the OnboardingManager drives it. The darkening is a child of the spotlight whose
// picture leaves a hole under the ring, so the target itself stays bright. Every tween runs on
// unscaled time, so the spotlight fades also while the game is paused. The top band draws above
// the overlay, so a copy of the darkening over it follows the darkening.
//
// Targets are placed in the overlay's own coordinates, as the pointer places them (see
// OnboardingPointer).
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

struct OnboardingSpotlightSettings;

namespace engine {
class Image;
class RectTransform;
class Transform;
}  // namespace engine

class OnboardingSpotlight : public engine::Component {
public:
    struct Parts {
        engine::RectTransform* rect = nullptr;
        engine::Image* image = nullptr;
        engine::Image* darken = nullptr;
        engine::RectTransform* canvasRect = nullptr;
        // The fixed targets: the buy button, the slot area of the drag gestures, the starter.
        engine::Transform* towerButton = nullptr;
        engine::Transform* dragSlot = nullptr;
        engine::Transform* waveStarter = nullptr;
        // The darkening's copy over the top band (which sorts above the overlay), kept at the
        // darkening's place and alpha; null without a band.
        engine::Image* bandDarken = nullptr;
    };

    // Every part must be there; the settings must outlive the spotlight.
    OnboardingSpotlight(const OnboardingSpotlightSettings& settings, Parts parts);

    void Show();
    void Hide();
    void SetToButton();
    void SetToDrag();
    void SetToStarter();
    void SetToDrop(engine::Transform& drop);
    void SetToCenter();

    // Shown or fading in (not while fading out).
    bool IsShown() const { return shown_; }

    void OnDestroy() override { StopFadeTween(); }

private:
    void OnHidden();
    void StopFadeTween();
    void LoadButtonOffset();
    void LoadDragOffset();
    void LoadStarterOffset();
    void PlaceAt(const engine::Transform& target, engine::Vector3 offset);
    void PlaceAt(engine::Vector2 canvasPosition);
    void SetDarkenActive(bool active);
    engine::Vector2 GetPositionInCanvas(engine::Vector3 world) const;
    engine::Tween FadeTo(engine::Image& image, float alpha, float duration);

    const OnboardingSpotlightSettings& settings_;
    Parts parts_;
    bool shown_ = false;
    engine::Sequence fadeTween_;
};
