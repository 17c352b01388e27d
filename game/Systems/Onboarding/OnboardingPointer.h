// The onboarding's hand: it grows in at a target and hovers there (the buy button, a box, the
// wave starter), or loops a drag gesture from one board slot to another, and shrinks away when
// hidden. It lives on the onboarding overlay and the OnboardingManager drives it. Every tween
// runs on unscaled time, so the hand moves also while the game is paused.
//
// Targets are placed in the overlay's own coordinates: a target's world position seen through the
// main camera, as canvas units from the canvas's lower-left corner (InputManager's canvas
// position). So UI targets and board objects are measured alike, and the overlay need not share
// a parent with any of them. The overlay is flat: of each designer rotation only the angle about
// the screen's normal (z) turns the hand.
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

struct OnboardingPointerSettings;

namespace engine {
class Image;
class RectTransform;
class Transform;
}  // namespace engine

class OnboardingPointer : public engine::Component {
public:
    struct Parts {
        engine::RectTransform* rectTransform = nullptr;
        engine::Image* image = nullptr;
        engine::RectTransform* canvasRect = nullptr;
        engine::Transform* towerButton = nullptr;
        engine::Transform* waveStarter = nullptr;
    };
    // What the hand is showing, for whoever follows it (the bot plays what the hand shows).
    enum class Gesture { None, Button, Drop, Drag, Starter };

    // Every part must be there; the settings must outlive the pointer.
    OnboardingPointer(const OnboardingPointerSettings& settings, Parts parts);

    void Show();
    void Hide();
    void ButtonAnimation();
    void DropAnimation(engine::Transform& drop);
    void DragAnimation(engine::Transform& firstSlot, engine::Transform& secondSlot);
    void StarterAnimation();

    // None once hidden (also while the disappear tween still runs).
    Gesture CurrentGesture() const { return gesture_; }
    engine::Transform* TargetDrop() const { return targetDrop_; }
    engine::Transform* TargetSlot() const { return targetSlot_; }
    engine::Transform* SecondSlot() const { return secondSlot_; }

    void OnDestroy() override { StopTweens(); }

private:
    void OnHidden();
    void StopShowHideTween();
    void StopMoveTween();
    void StopTweens();
    void HoveringAnimation();
    void DraggingAnimation(engine::Transform& firstSlot, engine::Transform& secondSlot);
    engine::Vector2 GetPositionInCanvas(const engine::Transform& target) const;
    void LoadButtonSettings();
    void LoadDropSettings();
    void LoadStarterSettings();
    void Place(engine::Vector2 anchoredPosition, float zDegrees);
    engine::Tween FadeTo(float alpha, float duration);
    engine::Tween MoveTo(engine::Vector2 position, float duration);

    const OnboardingPointerSettings& settings_;
    Parts parts_;
    engine::Transform* targetDrop_ = nullptr;
    engine::Transform* targetSlot_ = nullptr;
    engine::Transform* secondSlot_ = nullptr;
    Gesture gesture_ = Gesture::None;
    engine::Sequence showHideTween_;
    engine::Sequence moveTween_;
};
