// The tower's side of a drag: it accepts or refuses the drag that the shared DragController
// offers, follows the pointer, looks every frame for the bin and the slot under the pointer,
// shows what a release would do (snap, swap, merge, throw away) and carries it out at release.
// A component on every tower; the tower wires it at start and ticks it while it is held.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/scene/Component.h"
#include "game/Systems/Dragging/IDraggable.h"

class DragController;
class SlotController;
class TowerAnimator;
class TowerController;
class Trash;
struct TowerSettings;

class TowerDragger : public engine::Component,
                     public IDraggable,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler {
public:
    enum class DragState : int32_t {
        Idle = 0,
        OverFirstSlot = 1,
        Hovering = 2,
        Snapping = 3,
        Swapping = 4,
        Merging = 5,
        Trashing = 6,
    };

    // A drag of this tower ended (raised at every EndDrag).
    engine::Event<> OnDraggingCompleted;
    // A merge made by dropping this tower finished.
    engine::Event<> OnMergingCompleted;

    // Once, when the tower wires its parts.
    void Initialize(TowerController& controller, TowerAnimator& animator,
                    const TowerSettings& settings, DragController* dragController);
    // The tower came from the pool or was upgraded: it may be dragged and picked up again, and
    // takes the bin of the HUD.
    void Activate();
    // The tower goes back to the pool: no dragging, no pick-up, nothing selected, and a drag
    // that the shared controller holds of it is dropped without its end.
    void Deactivate();

    bool BeginDrag() override;
    void EndDrag() override;
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

    // Every frame while the tower is held.
    void OnStateUpdate();
    // The merge motion has made this tower the next tier.
    void ContinueAfterMerging();

    void SetInteractable(bool set) { isInteractable_ = set; }
    void SetCanBePickedUp(bool set) { canBePickedUp_ = set; }

    DragState State() const { return dragState_; }
    bool IsInteractable() const { return isInteractable_; }
    bool CanBePickedUp() const { return canBePickedUp_; }
    SlotController* OriginalSlot() const { return originalSlot_; }
    SlotController* SelectedSlot() const { return selectedSlot_; }
    TowerController* SelectedTower() const { return selectedTower_; }

private:
    void ChangeState(DragState newState);
    void OnStateEnter(DragState state);
    void OnStateExit(DragState state);
    void OnStateConfirm(DragState state);
    void EnterIdle();

    void CheckTrash();
    void CheckSlots();
    SlotController* GetTargetSlot() const;
    bool TrashIsUsable() const;

    DragState dragState_ = DragState::Idle;
    bool isInteractable_ = false;
    bool canBePickedUp_ = false;
    SlotController* originalSlot_ = nullptr;
    SlotController* selectedSlot_ = nullptr;
    TowerController* selectedTower_ = nullptr;
    Trash* trash_ = nullptr;
    DragController* dragController_ = nullptr;
    TowerController* towerController_ = nullptr;
    TowerAnimator* towerAnimator_ = nullptr;
    const TowerSettings* towerSettings_ = nullptr;
};
