// The powerup's side of a drag: it accepts or refuses the drag that the shared DragController
// offers (never while a tower stands on the powerup, while it flies from its box or while pick-up
// is switched off), follows the finger, looks every frame for the slot under it and at release
// snaps back, moves to a free slot or swaps with the powerup there. A component on every powerup;
// the controller ticks it while the powerup is held.
#pragma once

#include <cstdint>

#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/scene/Component.h"
#include "game/Systems/Dragging/IDraggable.h"

class DragController;
class SlotController;

namespace Powerups {

class PowerupAnimator;
class PowerupController;
struct PowerupSettings;

class PowerupDragger : public engine::Component,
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
    };

    // Once, when the powerup is wired; the drag controller may be null (nothing is dragged).
    void Initialize(PowerupController& controller, PowerupAnimator& animator,
                    const PowerupSettings& settings, DragController* dragController);

    bool BeginDrag() override;
    void EndDrag() override;
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

    // Every frame while the powerup is held.
    void OnStateUpdate();

    void SetInteractable(bool set) { isInteractable_ = set; }
    void SetCanBePickedUp(bool set) { canBePickedUp_ = set; }
    // Both on; Deactivate also forgets a drag that the shared controller holds of this powerup.
    void Activate();
    void Deactivate();

    DragState State() const { return dragState_; }
    bool IsInteractable() const { return isInteractable_; }
    bool CanBePickedUp() const { return canBePickedUp_; }
    SlotController* OriginalSlot() const { return originalSlot_; }
    SlotController* SelectedSlot() const { return selectedSlot_; }

private:
    void ChangeState(DragState newState);
    void OnStateEnter(DragState state);
    void Confirm(DragState state);
    void CheckSlots();
    SlotController* GetTargetSlot() const;
    void PlaySnapSound() const;

    DragState dragState_ = DragState::Idle;
    bool isInteractable_ = false;
    bool canBePickedUp_ = false;
    SlotController* originalSlot_ = nullptr;
    SlotController* selectedSlot_ = nullptr;
    PowerupController* selectedPowerup_ = nullptr;
    DragController* dragController_ = nullptr;
    PowerupController* powerupController_ = nullptr;
    PowerupAnimator* powerupAnimator_ = nullptr;
    const PowerupSettings* powerupSettings_ = nullptr;
};

}  // namespace Powerups
