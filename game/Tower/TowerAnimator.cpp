/*
 * Moves and draws one tower by starting tweens on two transforms. The root carries position,
 * rotation and the merge punch, while the body below it carries the drag growth and the recoil, so
 * these can overlap without writing the same value. Initialize must come first, then Activate with
 * the body of the current look, before anything scales that body. Handles such as snapTween_ let a
 * new motion replace the one before it. Handling motions run in real time and firing motions in
 * game time.
 */
#include "game/Tower/TowerAnimator.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "game/Drops/DropSettings.h"
#include "game/Slot/SlotController.h"
#include "game/Systems/Dragging/DragController.h"
#include "game/Systems/Dragging/DragSettings.h"
#include "game/Systems/InputManager.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerDragger.h"
#include "game/Tower/TowerManager.h"
#include "game/Tower/TowerSettings.h"
#include "game/Tower/TowerTierLabel.h"
#include "game/Tower/TowerTierMarks.h"

namespace {

engine::TweenManager& Tweens() {
    return engine::Runtime::Current().Tweens();
}

// The length of the merge punch and its swings, as the merge has always felt.
constexpr float kMergePunchDuration = 0.5f;
constexpr int kMergePunchVibrato = 6;
constexpr float kMergePunchElasticity = 0.1f;
// The tier badge's pop after a merge: it swells by this share of its size and springs back.
constexpr float kTierPopGrowth = 0.45f;
constexpr float kTierPopDuration = 0.45f;
constexpr int kTierPopVibrato = 4;
constexpr float kTierPopElasticity = 0.5f;

}  // namespace

TowerAnimator::~TowerAnimator() = default;

// The methods below dereference the controller, the sorting group and the settings mostly without
// a check, so this has to run before them.
void TowerAnimator::Initialize(TowerController& controller, engine::SortingGroup& sortingGroup,
                               const TowerSettings& settings) {
    towerSettings_ = &settings;
    // Without an input manager nothing can be held, but merges and snaps still read the
    // timings: they then happen at once instead of reading settings that are not there.
    static const DragSettings kNoDragging{};
    DragController* drag = InputManager::DragController();
    // The fallback is static because its address is kept after this call returns.
    dragSettings_ = drag != nullptr ? &drag->Settings() : &kNoDragging;
    controller_ = &controller;
    sortingGroup_ = &sortingGroup;
}

// Needs Initialize first, as the tier is read from the controller. A new look brings a new body,
// so the label found for the old one is looked up again.
void TowerAnimator::Activate(engine::Transform& bodyTransform) {
    bodyTransform_ = &bodyTransform;
    const auto& children = bodyTransform.Owner().Children();
    // Relies on the builder adding the label after the barrels. A body without children, or whose
    // last child has no label component, leaves label_ null, and PopTierLabel then does nothing.
    label_ = children.empty() ? nullptr : children.back()->GetComponent<TowerTierLabel>();
    if (label_ != nullptr) {
        label_->Show(controller_->Tier());
    }
    // The tier marks sit on the look object, one level above the body.
    const engine::SceneObject* look = bodyTransform.Owner().Parent();
    if (auto* marks = look != nullptr ? look->GetComponent<TowerTierMarks>() : nullptr) {
        marks->Show(controller_->Tier());
    }
}

// Stops the tweens before writing the rest pose, since a tween still running would write over it
// on its next step. Before the first Activate there is no body and nothing to reset.
void TowerAnimator::ResetBody() {
    if (bodyTransform_ == nullptr) {
        return;
    }
    engine::TweenManager& tweens = Tweens();
    tweens.KillAll(bodyTransform_);
    // The barrels squash as children of the body; their tweens end with it.
    for (engine::SceneObject* child : bodyTransform_->Owner().Children()) {
        // The children include the tier label as well as the barrels. A child's scale is written
        // only when a tween on it was actually stopped.
        if (tweens.KillAll(&child->GetTransform()) > 0) {
            child->GetTransform().SetLocalScale(engine::Vector3::One());
        }
    }
    bodyTransform_->SetLocalScale(engine::Vector3::One());
    bodyTransform_->SetLocalPosition({});
}

void TowerAnimator::SetToDragLayer() {
    SetLayer(towerSettings_->dragLayer);
}

void TowerAnimator::SetToSlotLayer() {
    const SlotController* slot = controller_->Slot();
    // A tower without a slot, such as one still on its way from a box, keeps the layer it has.
    if (slot == nullptr) {
        return;
    }
    SetLayer(slot->Type() == SlotType::Sprite2D ? towerSettings_->groundLayer
                                                : towerSettings_->panelLayer);
}

void TowerAnimator::SetToPrimaryOrder() {
    SetOrder(kPrimaryOrder);
}
void TowerAnimator::SetToSecondaryOrder() {
    SetOrder(kSecondaryOrder);
}
void TowerAnimator::SetToSlotOrder() {
    SetOrder(kSlotOrder);
}
int TowerAnimator::Layer() const {
    // Reads as layer 0 until Initialize has supplied the sorting group.
    return sortingGroup_ != nullptr ? sortingGroup_->sortingLayer : 0;
}
void TowerAnimator::SetLayer(int layer) {
    sortingGroup_->sortingLayer = layer;
}
void TowerAnimator::SetOrder(int order) {
    sortingGroup_->sortingOrder = order;
}

void TowerAnimator::RotateNorth() {
    // The earlier turn is dropped first, or two tweens would pull the same rotation toward
    // different ends. The turn shares scaleDuration with the growth, so both take equally long.
    rotateTween_.Kill();
    rotateTween_ =
        Tweens()
            .Rotate(GetTransform(), engine::Quaternion::Identity(), dragSettings_->scaleDuration)
            .SetUpdate(engine::TimeStream::Unscaled);
}

// Has to run before the state changes: once the tower is Animating, the test below could no longer
// tell that it had been aiming or shooting.
void TowerAnimator::SaveRotation() {
    savedRotation_ = GetTransform().Rotation();
    TowerState state = controller_->State();
    canRotateToSaved_ = state != TowerState::Aiming && state != TowerState::Shooting;
}

void TowerAnimator::RotateToSaved() {
    if (!canRotateToSaved_) {
        return;
    }
    rotateTween_.Kill();
    rotateTween_ = Tweens()
                       .Rotate(GetTransform(), savedRotation_, dragSettings_->scaleDuration)
                       .SetUpdate(engine::TimeStream::Unscaled);
}

// Only the body grows. The range circle on the root and the touch circle beside the looks keep
// their size while the tower is held.
void TowerAnimator::ScaleUp() {
    float factor = dragSettings_->scaleFactor;
    scaleTween_.Kill();
    scaleTween_ = Tweens()
                      .Scale(*bodyTransform_, {factor, factor, 1.0f}, dragSettings_->scaleDuration)
                      .SetUpdate(engine::TimeStream::Unscaled);
}

void TowerAnimator::ScaleDown() {
    scaleTween_.Kill();
    scaleTween_ = Tweens()
                      .Scale(*bodyTransform_, engine::Vector3::One(), dragSettings_->scaleDuration)
                      .SetUpdate(engine::TimeStream::Unscaled);
}

void TowerAnimator::FollowMouse() {
    // A snap still running would write its own position and fight the pointer.
    StopSnap();
    engine::Transform& transform = GetTransform();
    engine::Vector3 target =
        engine::Vector3{InputManager::MousePosition()} + towerSettings_->offsetOnDrag;
    float delta = engine::Runtime::Current().GetTime().UnscaledDeltaTime();
    // At drag speed 20 a frame of 0.02 s covers 0.4 of the remaining way. A frame of 0.1 s would
    // give 2, which the clamp turns into 1, so the tower lands on the pointer instead of beyond
    // it.
    float fraction = std::clamp(delta * dragSettings_->dragSpeed, 0.0f, 1.0f);
    transform.SetPosition(engine::Vector3::Lerp(transform.Position(), target, fraction));
}

// The shared end of the snaps to a slot, to the bin and to a merge position. Keeping the tween in
// snapTween_ is what lets the next snap or a drag cut it short.
void TowerAnimator::MoveTo(engine::Vector3 position) {
    StopSnap();
    snapTween_ = Tweens()
                     .Move(GetTransform(), position, dragSettings_->snapDuration)
                     .SetEase(engine::Ease::OutQuad)
                     .SetUpdate(engine::TimeStream::Unscaled);
}

void TowerAnimator::SnapToSlot(const SlotController& slot) {
    MoveTo(GetSlotPositionWithOffset(slot));
}

void TowerAnimator::SnapToTrash(engine::Vector2 snapPoint) {
    MoveTo({snapPoint.x, snapPoint.y, towerSettings_->offsetOnDrag.z});
}

void TowerAnimator::SnapForMerging(const SlotController& slot, engine::Vector3 direction) {
    MoveTo(GetMergePosition(slot, direction));
}

void TowerAnimator::EnterMergeAsPrimary(const SlotController& slot) {
    SnapForMerging(slot, {-1.0f, 0.0f, 0.0f});
}

// The rotation is saved before the state changes and before RotateNorth starts, so that
// ExitMergeAsSecondary can give back the pose from before the merge.
void TowerAnimator::EnterMergeAsSecondary() {
    SaveRotation();
    controller_->ChangeState(TowerState::Animating);
    if (const SlotController* slot = controller_->Slot()) {
        SnapForMerging(*slot, {1.0f, 0.0f, 0.0f});
    }
    ScaleUp();
    SetToDragLayer();
    // Secondary is 1 and primary is 2, so on a shared layer the primary is drawn over this tower.
    SetToSecondaryOrder();
    RotateNorth();
}

void TowerAnimator::ExitMergeAsSecondary() {
    RotateToSaved();
    SetToSlotOrder();
    SetToSlotLayer();
    ScaleDown();
    if (const SlotController* slot = controller_->Slot()) {
        SnapToSlot(*slot);
    }
    // Replaces the Animating state set on entry with the one that fits the slot.
    controller_->SetStateBySlot();
}

// On the primary of a merge this handle holds the whole merge sequence, so stopping it there stops
// both towers and the merge callback with them.
void TowerAnimator::StopSnap() {
    snapTween_.Kill();
}

engine::Vector3 TowerAnimator::GetSlotPositionWithOffset(const SlotController& slot) {
    const engine::Vector3 offset = slot.Type() == SlotType::Sprite2D
                                       ? towerSettings_->offsetOnGround
                                       : towerSettings_->offsetOnPanel;
    return engine::Vector3{slot.Position()} + offset;
}

engine::Vector3 TowerAnimator::GetMergePosition(const SlotController& slot,
                                                engine::Vector3 direction) {
    // Direction is a unit vector along x in both merge entries: with a mergeOffset of 0.5, (-1, 0,
    // 0) stands the tower 0.5 left of its place on the slot.
    return GetSlotPositionWithOffset(slot) + direction * towerSettings_->mergeOffset;
}

// Clears both towers of other motions, flies them to one point in a single sequence, and leaves
// the merge itself to a callback at its end. That callback keeps plain pointers, so both towers
// have to exist for as long as the sequence can run.
void TowerAnimator::AnimateMerging(const SlotController& slot, TowerController& primary,
                                   TowerController& secondary) {
    engine::TweenManager& tweens = Tweens();
    for (TowerController* tower : {&primary, &secondary}) {
        TowerAnimator& animator = tower->Animator();
        // A snap left over from the merge preview moves the same root and would pull against the
        // flight.
        animator.StopMotions();
        // Neither tower may be picked up in flight, as following the pointer would stop the shared
        // sequence or compete with it.
        tower->Dragger().SetInteractable(false);
    }
    const engine::Vector3 target = GetSlotPositionWithOffset(slot);
    const float duration = towerSettings_->mergeDuration;
    engine::Sequence merge = tweens.CreateSequence();
    // Append and Join start both flights together with equal length, so the callback comes when
    // both towers have reached the slot.
    merge
        .Append(tweens.Move(primary.GetTransform(), target, duration).SetEase(engine::Ease::InBack))
        .Join(tweens.Move(secondary.GetTransform(), target, duration).SetEase(engine::Ease::InBack))
        .AppendCallback([first = &primary, second = &secondary] {
            TowerController& merged = *first;
            // The roster merges before the dragger continues, so the dragger carries on with the
            // merged tower. Without a manager this step is skipped, while the dragger and the
            // punch still run.
            if (TowerManager* manager = TowerManager::Instance()) {
                manager->MergeTowers(merged, *second);
            }
            merged.Dragger().ContinueAfterMerging();
            // Not part of the sequence: picking the new tower up during its punch must not
            // cut the punch short and leave it oversized.
            float punch = dragSettings_->scaleFactor;
            Tweens()
                .PunchScale(merged.GetTransform(), {punch, punch, 0.0f}, kMergePunchDuration,
                            kMergePunchVibrato, kMergePunchElasticity)
                .SetUpdate(engine::TimeStream::Unscaled);
        });
    merge.SetUpdate(engine::TimeStream::Unscaled);
    // Held as the primary's snap, so a pooled primary takes its merge along.
    primary.Animator().snapTween_ = merge;
}

void TowerAnimator::MoveFromDropToSlot(SlotController& slot,
                                       const Drops::DropSettings& dropSettings) {
    // Stays off until arrival, when the tower has its slot; a drag during the flight would start
    // from a tower without one.
    controller_->Dragger().SetInteractable(false);
    SetToDragLayer();
    StopSnap();
    // Shared by the flight and the immediate path, so both end alike. The slot is set before the
    // event is raised, so listeners find the tower already seated. The slot is held by pointer and
    // must outlast the flight.
    auto arrive = [this, target = &slot] {
        controller_->SetSlot(target);
        controller_->Dragger().SetInteractable(true);
        OnMovedToSlot.Raise(target);
    };
    const engine::Vector3 destination = GetSlotPositionWithOffset(slot);
    // The box settings give a speed; one that is not positive would never arrive.
    if (dropSettings.itemToSlotDuration <= 0.0f) {
        GetTransform().SetPosition(destination);
        arrive();
        return;
    }
    // The value is used as units per second: at 4, a way of 8 units takes 2 seconds.
    snapTween_ = Tweens()
                     .Move(GetTransform(), destination, dropSettings.itemToSlotDuration)
                     .SetSpeedBased()
                     .SetEase(dropSettings.itemToSlotEasing)
                     .SetUpdate(engine::TimeStream::Unscaled)
                     .OnComplete(arrive);
}

// Keeps no handle, since a tower can have several barrels. The barrel's transform is the key by
// which a running squash is found and stopped, here and in ResetBody.
void TowerAnimator::BarrelAnimation(engine::Transform& barrel) {
    engine::TweenManager& tweens = Tweens();
    // A barrel that fires again before its squash ends starts a fresh one.
    tweens.KillAll(&barrel);
    const engine::Vector2 squash = towerSettings_->barrelScale;
    // The depth scale stays 1: the spawn point below the barrel keeps an invertible transform.
    tweens.Scale(barrel, {squash.x, squash.y, 1.0f}, towerSettings_->barrelDuration)
        .From(engine::Vector3::One())
        .SetEase(towerSettings_->barrelEasing);
}

// Each recoil starts from local zero rather than from where the last one was cut off, so quick
// shots do not push the body further and further from its plate.
void TowerAnimator::KnockbackAnimation() {
    if (bodyTransform_ == nullptr) {
        return;
    }
    const engine::Vector2 recoil = towerSettings_->bodyPosition;
    knockbackTween_.Kill();
    knockbackTween_ =
        Tweens()
            .MoveLocal(*bodyTransform_, {recoil.x, recoil.y, 0.0f}, towerSettings_->bodyDuration)
            .From(engine::Vector3{})
            .SetEase(towerSettings_->bodyEasing);
}

void TowerAnimator::PopTierLabel() {
    if (label_ == nullptr) {
        return;
    }
    engine::TweenManager& tweens = Tweens();
    engine::Transform& badge = label_->GetTransform();
    // A child of the body: ResetBody stops this pop and gives the badge its size back.
    tweens.KillAll(&badge);
    // A pop cut off midway leaves the badge at some in-between size; starting from 1 keeps
    // repeated pops from adding up.
    badge.SetLocalScale(engine::Vector3::One());
    tweens
        .PunchScale(badge, {kTierPopGrowth, kTierPopGrowth, 0.0f}, kTierPopDuration,
                    kTierPopVibrato, kTierPopElasticity)
        .SetUpdate(engine::TimeStream::Unscaled);
}

// Covers the root and the body. Tweens on the body's children, the barrel squash and the badge
// pop, are left to ResetBody.
void TowerAnimator::StopMotions() {
    engine::TweenManager& tweens = Tweens();
    // Every tween on the root, the merge sequences that move it included.
    tweens.KillAll(&GetTransform());
    snapTween_.Kill();
    rotateTween_.Kill();
    if (bodyTransform_ != nullptr) {
        tweens.KillAll(bodyTransform_);
    }
}

void TowerAnimator::OnDisable() {
    // At shutdown the runtime may already be gone, and the tween manager can only be reached
    // through it. Stopping comes before resetting so that nothing moves the body after it is put
    // back.
    if (engine::Runtime::HasCurrent()) {
        StopMotions();
        ResetBody();
    }
}

void TowerAnimator::OnDestroy() {
    OnDisable();
}
