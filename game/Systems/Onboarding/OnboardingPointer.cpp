/*
 * Two sequences drive the hand: showHideTween_ changes scale and alpha, moveTween_ changes
 * position and, in a drag, rotation, so appearing and moving can overlap. Each gesture call runs
 * Show, which ends both sequences and restarts the appearance, then records the gesture, places
 * the hand and starts an endless move. Placement has to come before the hover, which measures its
 * path from where the hand stands. Hide ends both sequences again and switches the object off once
 * the shrink completes.
 */
#include "game/Systems/Onboarding/OnboardingPointer.h"

#include "engine/core/Runtime.h"
#include "engine/math/Quaternion.h"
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

engine::Vector3 Uniform(float scale) {
    return {scale, scale, 1.0f};
}

}  // namespace

OnboardingPointer::OnboardingPointer(const OnboardingPointerSettings& settings, Parts parts)
    : settings_(settings), parts_(parts) {}

void OnboardingPointer::Show() {
    // A hide still in progress has to end here, or its completion would switch the object off
    // again in the middle of this show.
    StopTweens();
    Object().SetActive(true);
    // The tweens below name only their end values, so the start values are set first: scale runs
    // from 0.5 to 1 and alpha from 0 to 1.
    GetTransform().SetLocalScale(Uniform(0.5f));
    parts_.image->color.a = 0.0f;
    showHideTween_ = Tweens().CreateSequence();
    showHideTween_.Append(Tweens().Scale(GetTransform(), Uniform(1.0f), settings_.showDuration))
        .Join(FadeTo(1.0f, settings_.showDuration));
    showHideTween_.SetEase(settings_.showEasing).SetUpdate(engine::TimeStream::Unscaled);
}

void OnboardingPointer::Hide() {
    // The hand stops where it is and shrinks away there.
    StopTweens();
    // The gesture is cleared at once, but the target pointers keep their last values, so read them
    // only together with the matching gesture.
    gesture_ = Gesture::None;
    showHideTween_ = Tweens().CreateSequence();
    showHideTween_.Append(Tweens().Scale(GetTransform(), Uniform(0.65f), settings_.hideDuration))
        .Join(FadeTo(0.0f, settings_.hideDuration));
    // The callback holds a bare `this`, which is why OnDestroy stops the sequence too.
    showHideTween_.SetEase(settings_.hideEasing)
        .SetUpdate(engine::TimeStream::Unscaled)
        .OnComplete([this] { OnHidden(); });
}

void OnboardingPointer::ButtonAnimation() {
    Show();
    gesture_ = Gesture::Button;
    LoadButtonSettings();
    HoveringAnimation();
}

void OnboardingPointer::DropAnimation(engine::Transform& drop) {
    Show();
    gesture_ = Gesture::Drop;
    // LoadDropSettings reads targetDrop_, so it is set before that call.
    targetDrop_ = &drop;
    LoadDropSettings();
    HoveringAnimation();
}

void OnboardingPointer::DragAnimation(engine::Transform& firstSlot, engine::Transform& secondSlot) {
    Show();
    gesture_ = Gesture::Drag;
    targetSlot_ = &firstSlot;
    secondSlot_ = &secondSlot;
    // No load step is needed here: the drag places the hand itself before it starts to loop.
    DraggingAnimation(firstSlot, secondSlot);
}

void OnboardingPointer::StarterAnimation() {
    Show();
    gesture_ = Gesture::Starter;
    LoadStarterSettings();
    HoveringAnimation();
}

void OnboardingPointer::OnHidden() {
    Object().SetActive(false);
}

void OnboardingPointer::StopShowHideTween() {
    showHideTween_.Kill();
}

void OnboardingPointer::StopMoveTween() {
    moveTween_.Kill();
}

// The first Show gets here with both sequences still default-constructed, so Kill has to accept an
// empty one.
void OnboardingPointer::StopTweens() {
    StopShowHideTween();
    StopMoveTween();
}

// The hand moves back along its own axis by the hover distance and forward again, endlessly.
void OnboardingPointer::HoveringAnimation() {
    StopMoveTween();
    const engine::Vector2 placed = parts_.rectTransform->AnchoredPosition();
    // Up() follows the rotation set by Place. For an unrotated hand at (300, 200) and a hover
    // distance of 40, the back position is (300, 160).
    const engine::Vector3 up = GetTransform().Up();
    const engine::Vector2 back{placed.x - up.x * settings_.hoverDistance,
                               placed.y - up.y * settings_.hoverDistance};
    moveTween_ = Tweens().CreateSequence();
    moveTween_.Append(MoveTo(back, settings_.hoverDuration));
    // Yoyo plays every second loop in reverse, so one tween covers both directions and a full back
    // and forth takes twice hoverDuration.
    moveTween_.SetEase(settings_.hoverEase)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(engine::TimeStream::Unscaled);
}

// Each cycle brings the hand to the start slot, then drags it to the end slot.
void OnboardingPointer::DraggingAnimation(engine::Transform& firstSlot,
                                          engine::Transform& secondSlot) {
    StopMoveTween();
    // Both slot positions are read once, so a slot or camera that moves later is not followed
    // until the gesture is started again.
    const engine::Vector2 from = GetPositionInCanvas(firstSlot) + settings_.dragFromOffset;
    const engine::Vector2 to = GetPositionInCanvas(secondSlot) + settings_.dragToOffset;
    const engine::Quaternion fromRotation =
        engine::Quaternion::FromZDegrees(settings_.dragFromRotation.z);
    const engine::Quaternion toRotation =
        engine::Quaternion::FromZDegrees(settings_.dragToRotation.z);
    // The second leg starts where the first one ended: its start values are read then.
    Place(to, settings_.dragToRotation.z);
    moveTween_ = Tweens().CreateSequence();
    // Append starts a new leg and Join runs the turn alongside it. With 0.4 seconds for the first
    // leg and 0.8 for the second, one cycle lasts 1.2 seconds.
    moveTween_
        .Append(MoveTo(from, settings_.dragFromDuration).From(to).SetEase(settings_.dragFromEasing))
        .Join(Tweens()
                  .Rotate(GetTransform(), fromRotation, settings_.dragFromDuration)
                  .From(toRotation)
                  .SetEase(settings_.dragFromEasing))
        .Append(MoveTo(to, settings_.dragToDuration).SetEase(settings_.dragToEasing))
        .Join(Tweens()
                  .Rotate(GetTransform(), toRotation, settings_.dragToDuration)
                  .SetEase(settings_.dragToEasing));
    // Restart shows no jump, because the second leg ends at the position and angle from which the
    // first one begins.
    moveTween_.SetLoops(-1, engine::LoopType::Restart).SetUpdate(engine::TimeStream::Unscaled);
}

engine::Vector2 OnboardingPointer::GetPositionInCanvas(const engine::Transform& target) const {
    return InputManager::GetPositionInCanvas(target, *parts_.canvasRect);
}

void OnboardingPointer::LoadButtonSettings() {
    const engine::Vector2 button = GetPositionInCanvas(*parts_.towerButton);
    Place(button + settings_.towerButtonOffset.XY(), settings_.towerButtonRotation.z);
}

// The stored placement is for a box in the right half of the screen; a box in the left half (the
// middle included) gets its mirror image.
void OnboardingPointer::LoadDropSettings() {
    const engine::Vector2 box = GetPositionInCanvas(*targetDrop_);
    const bool leftHalf = box.x <= parts_.canvasRect->Size().x * 0.5f;
    const engine::Vector2 offset = settings_.dropLeftOffset;
    // On a canvas 1920 wide with offset (120, -40) and angle 30, a box at (400, 300) puts the hand
    // at (280, 260) turned by -30, and a box at (1500, 300) puts it at (1620, 260) turned by 30.
    if (leftHalf) {
        Place(box + engine::Vector2{-offset.x, offset.y}, -settings_.dropLeftRotation.z);
    } else {
        Place(box + offset, settings_.dropLeftRotation.z);
    }
}

void OnboardingPointer::LoadStarterSettings() {
    const engine::Vector2 starter = GetPositionInCanvas(*parts_.waveStarter);
    Place(starter + settings_.starterOffset.XY(), settings_.starterRotation.z);
}

void OnboardingPointer::Place(engine::Vector2 anchoredPosition, float zDegrees) {
    parts_.rectTransform->SetAnchoredPosition(anchoredPosition);
    GetTransform().SetRotation(engine::Quaternion::FromZDegrees(zDegrees));
}

// Only alpha is written, so the image keeps its colour. The lambdas hold the image pointer, which
// has to stay valid while the tween runs.
engine::Tween OnboardingPointer::FadeTo(float alpha, float duration) {
    engine::Image* image = parts_.image;
    return Tweens()
        .To<float>([image] { return image->color.a; },
                   [image](float value) { image->color.a = value; }, alpha, duration)
        .SetTarget(image);
}

engine::Tween OnboardingPointer::MoveTo(engine::Vector2 position, float duration) {
    engine::RectTransform* rect = parts_.rectTransform;
    return Tweens()
        .To<engine::Vector2>([rect] { return rect->AnchoredPosition(); },
                             [rect](engine::Vector2 value) { rect->SetAnchoredPosition(value); },
                             position, duration)
        .SetTarget(rect);
}
