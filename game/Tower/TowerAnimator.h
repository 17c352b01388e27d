// How one tower looks and moves: its drawing layer and order, the motions of a held tower
// (follow the pointer, snap to a slot or the bin, grow, stand upright), the merge motion, the
// flight from an opened box to its slot, and the barrel squash and body recoil of firing.
// A component on the tower root; the tower's controller, dragger and shooting drive it.
#pragma once

#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/Systems/GameSession.h"

class SlotController;
class TowerTierLabel;
class TowerController;
struct DragSettings;
struct TowerSettings;

namespace Drops {
struct DropSettings;
}

namespace engine {
class SortingGroup;
class Transform;
}  // namespace engine

class TowerAnimator : public engine::Component {
public:
    // Drawing orders inside the tower's layer.
    static constexpr int kSlotOrder = 0;
    static constexpr int kSecondaryOrder = 1;
    static constexpr int kPrimaryOrder = 2;

    // The tower arrived in its slot after flying from a box.
    engine::Event<SlotController*> OnMovedToSlot;

    ~TowerAnimator() override;

    // Once, when the tower wires its parts. The tower and drag settings are shared by every
    // tower; the drag settings come from the input manager's shared drag controller.
    void Initialize(TowerController& controller, engine::SortingGroup& sortingGroup,
                    const TowerSettings& settings);
    // The body of the current look (the recoiling part); its last child is the tier label,
    // which shows the tower's tier from here on.
    void Activate(engine::Transform& bodyTransform);
    // Back to rest before an upgrade or the pool: the body's tweens stopped, its scale 1 and its
    // local position zero; the snap, turn and grow motions stopped too.
    void ResetBody();

    void SetToDragLayer();
    // The ground layer in a ground slot, the panel layer in a panel slot.
    void SetToSlotLayer();
    void SetToPrimaryOrder();
    void SetToSecondaryOrder();
    void SetToSlotOrder();
    void SetLayer(int layer);
    void SetOrder(int order);

    // Turns the tower to no rotation, the short way round (real time).
    void RotateNorth();
    // Keeps the current rotation; it is given back only if the tower was neither aiming nor
    // shooting, as a tower with a target turns on its own again.
    void SaveRotation();
    void RotateToSaved();
    // The body grows to the drag scale factor, or back to 1 (real time).
    void ScaleUp();
    void ScaleDown();

    // Every frame while held: moves toward the pointer (plus the drag offset) by the fraction
    // real frame time × drag speed of the remaining way.
    void FollowMouse();
    // Each snap stops the one before, so the tower never ends between two targets.
    void SnapToSlot(const SlotController& slot);
    // The bin's snap point (Trash::GetSnapPoint); the depth is the drag offset's.
    void SnapToTrash(engine::Vector2 snapPoint);
    void SnapForMerging(const SlotController& slot, engine::Vector3 direction);
    // Beside the slot on the left.
    void EnterMergeAsPrimary(const SlotController& slot);
    // The tower in the target slot: beside its slot on the right, grown, upright, on top of the
    // slots and moved by the animation only.
    void EnterMergeAsSecondary();
    // The merge was called off: rotation, layer, order, size, position and state back.
    void ExitMergeAsSecondary();
    // Stops the running snap or merge-position move.
    void StopSnap();

    // Where a tower stands on a slot: the slot's position plus the ground or panel offset.
    static engine::Vector3 GetSlotPositionWithOffset(const SlotController& slot);
    static engine::Vector3 GetMergePosition(const SlotController& slot, engine::Vector3 direction);

    // A tower dropped on a same-tier tower: both fly together onto the slot, then the roster
    // merges them, the primary's dragger carries on and the primary punches its scale.
    static void AnimateMerging(const SlotController& slot, TowerController& primary,
                               TowerController& secondary);
    // From an opened box to its slot at the box settings' speed; on arrival the tower takes the
    // slot and OnMovedToSlot is raised.
    void MoveFromDropToSlot(SlotController& slot, const Drops::DropSettings& dropSettings);

    // Firing, in game time: the squash of one barrel (the bullet point's barrel transform) and
    // the recoil of the body.
    void BarrelAnimation(engine::Transform& barrel);
    void KnockbackAnimation();
    // The tier badge swells and springs back (real time), when the tower has just gone up a tier.
    void PopTierLabel();

    // Tweens write after the frame's ticks: stop them before the object goes inactive or away.
    void OnDisable() override;
    void OnDestroy() override;

    engine::Transform* BodyTransform() const { return bodyTransform_; }
    // The drawing layer the tower is on now (ground, panel or drag).
    int Layer() const;
    const engine::Tween& SnapTween() const { return snapTween_; }

private:
    void MoveTo(engine::Vector3 position);
    void StopMotions();

    static inline SessionValue<const TowerSettings*> towerSettings_{nullptr};
    static inline SessionValue<const DragSettings*> dragSettings_{nullptr};

    engine::Transform* bodyTransform_ = nullptr;
    TowerTierLabel* label_ = nullptr;
    engine::Quaternion savedRotation_ = engine::Quaternion::Identity();
    bool canRotateToSaved_ = false;
    engine::SortingGroup* sortingGroup_ = nullptr;
    TowerController* controller_ = nullptr;
    engine::Tween snapTween_;
    engine::Tween rotateTween_;
    engine::Tween scaleTween_;
    engine::Tween knockbackTween_;
};
