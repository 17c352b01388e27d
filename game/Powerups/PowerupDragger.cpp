/*
 * Runs a powerup's drag as a state machine. Pointer events go to the shared drag controller, while
 * BeginDrag and EndDrag do the powerup's part. During the drag, OnStateUpdate moves the powerup
 * and CheckSlots picks a new state whenever the target slot changes. Entering a state gives the
 * visible response, but slots change owners only in Confirm, at release. The original slot,
 * selected slot and swap partner carry the drag from one step to the next.
 */
#include "game/Powerups/PowerupDragger.h"

#include <limits>

#include "game/Audio/AudioManager.h"
#include "game/Powerups/PowerupAnimator.h"
#include "game/Powerups/PowerupController.h"
#include "game/Powerups/PowerupManager.h"
#include "game/Powerups/PowerupSettings.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Systems/Dragging/DragController.h"
#include "game/Systems/InputManager.h"

namespace Powerups {

void PowerupDragger::Initialize(PowerupController& controller, PowerupAnimator& animator,
                                const PowerupSettings& settings, DragController* dragController) {
    powerupController_ = &controller;
    powerupAnimator_ = &animator;
    powerupSettings_ = &settings;
    dragController_ = dragController;
}

void PowerupDragger::Activate() {
    isInteractable_ = true;
    canBePickedUp_ = true;
}

void PowerupDragger::Deactivate() {
    isInteractable_ = false;
    canBePickedUp_ = false;
    originalSlot_ = nullptr;
    selectedSlot_ = nullptr;
    selectedPowerup_ = nullptr;
    if (dragController_ != nullptr) {
        dragController_->CheckDeactivated(this);
    }
    // Set directly, because ChangeState does nothing once the powerup is not interactable. The
    // entry work of Idle, scaling down and changing layer, is therefore not run here.
    dragState_ = DragState::Idle;
}

bool PowerupDragger::BeginDrag() {
    // Under a tower the powerup stays until the tower has moved; one without a slot (never
    // placed) would have nowhere to go back to.
    const SlotController* slot = powerupController_->Slot();
    if (!canBePickedUp_ || !isInteractable_ || slot == nullptr || slot->Tower() != nullptr) {
        return false;
    }
    ChangeState(DragState::OverFirstSlot);
    powerupController_->EnterDragState();
    return true;
}

void PowerupDragger::EndDrag() {
    // Confirm comes first, as it needs the state the drag ended in; switching to Idle beforehand
    // would lose whether to snap back, move or swap.
    Confirm(dragState_);
    if (isInteractable_) {
        ChangeState(DragState::Idle);
        powerupController_->ExitDragState();
    }
}

void PowerupDragger::OnPointerDown(const engine::PointerEventData&) {
    if (dragController_ != nullptr) {
        dragController_->TryBeginDrag();
    }
}

void PowerupDragger::OnPointerUp(const engine::PointerEventData&) {
    if (dragController_ != nullptr) {
        dragController_->TryEndDrag();
    }
}

void PowerupDragger::OnStateUpdate() {
    if (!isInteractable_ || dragState_ == DragState::Idle) {
        return;
    }
    // Snapped onto a free slot it rests there; otherwise it follows the finger.
    if (dragState_ != DragState::Snapping) {
        powerupAnimator_->FollowMouse();
    }
    CheckSlots();
}

// Entering the current state again is allowed and needed: moving straight from one free slot to
// another goes from Snapping to Snapping, and the entry step starts the snap to the new slot.
void PowerupDragger::ChangeState(DragState newState) {
    if (!isInteractable_) {
        return;
    }
    dragState_ = newState;
    OnStateEnter(newState);
}

void PowerupDragger::OnStateEnter(DragState state) {
    switch (state) {
        case DragState::Idle:
            powerupAnimator_->ScaleDown();
            powerupAnimator_->SetToSlotLayer();
            break;
        case DragState::OverFirstSlot:
            originalSlot_ = powerupController_->Slot();
            // Both slots start equal, so CheckSlots leaves the state alone until the pointer's
            // target is something other than the slot the powerup came from.
            selectedSlot_ = originalSlot_;
            originalSlot_->OnPowerupPickedUp();
            powerupAnimator_->ScaleUp();
            powerupAnimator_->SetToDragLayer();
            break;
        case DragState::Hovering:
            break;
        case DragState::Snapping:
            powerupAnimator_->SnapToSlot(*selectedSlot_);
            break;
        case DragState::Swapping:
            powerupAnimator_->SnapToSlot(*selectedSlot_);
            // The partner is remembered on entry, and Confirm swaps with this powerup at release.
            selectedPowerup_ = selectedSlot_->Powerup();
            break;
    }
}

void PowerupDragger::Confirm(DragState state) {
    PowerupController& powerup = *powerupController_;
    PowerupManager* manager = PowerupManager::Instance();
    switch (state) {
        case DragState::Idle:
            return;
        case DragState::OverFirstSlot:
        case DragState::Hovering:
            // The powerup's own slot has not changed during the drag, so it is still the place to
            // return to. A plain tap without movement ends here too.
            powerupAnimator_->SnapToSlot(*powerup.Slot());
            originalSlot_->OnPowerupDropped();
            break;
        case DragState::Snapping: {
            const bool moved = selectedSlot_ != originalSlot_;
            // Dropped on its own slot, it clears and takes the same slot again.
            powerup.Slot()->ClearPowerup();
            // The old slot must be cleared before this. In the opposite order, a drop on the
            // original slot would empty the slot that had just been filled.
            selectedSlot_->SetPowerup(&powerup);
            powerup.SetSlot(selectedSlot_);
            selectedSlot_->OnPowerupDropped();
            // Going from slot A to slot B records a placement; lifting the powerup and dropping it
            // on A again does not.
            if (moved && manager != nullptr) {
                manager->RecordPlacement();
            }
            break;
        }
        case DragState::Swapping: {
            PowerupController& other = *selectedPowerup_;
            selectedSlot_->OnPowerupPickedUp();
            // With P dragged from A onto Q in B, A now receives Q and B receives P. Only then do
            // both powerups take their new slots, because SetSlot saves the list and should find
            // both slots already exchanged.
            originalSlot_->SetPowerup(&other);
            selectedSlot_->SetPowerup(&powerup);
            other.SetSlot(originalSlot_);
            powerup.SetSlot(selectedSlot_);
            powerupAnimator_->SnapToSlot(*selectedSlot_);
            other.Animator()->SnapToSlot(*originalSlot_);
            originalSlot_->OnPowerupDropped();
            selectedSlot_->OnPowerupDropped();
            if (manager != nullptr) {
                manager->RecordPlacement();
            }
            break;
        }
    }
    // Reached by a snap back, a move and a swap alike; only Idle returned earlier without a sound.
    PlaySnapSound();
}

void PowerupDragger::CheckSlots() {
    SlotController* target = GetTargetSlot();
    // Acting only on a change keeps the entry steps from running every frame, which would restart
    // the snap again and again.
    if (target == selectedSlot_) {
        return;
    }
    selectedSlot_ = target;
    const PowerupController* other = target != nullptr ? target->Powerup() : nullptr;
    if (target == nullptr) {
        ChangeState(DragState::Hovering);
    } else if (other == nullptr || other == powerupController_) {
        ChangeState(DragState::Snapping);
    } else if (other->State() == PowerupController::PowerupState::Animating) {
        // Still flying from its box into that slot: its flight would end by taking the slot
        // back, leaving two powerups on one slot, so it is no partner for a swap yet.
        ChangeState(DragState::Hovering);
    } else {
        ChangeState(DragState::Swapping);
    }
}

// Gives the nearest usable slot within reach of the pointer, or null if there is none. It measures
// from the pointer, not from the powerup, which may lag behind the finger.
SlotController* PowerupDragger::GetTargetSlot() const {
    SlotManager* slots = SlotManager::Instance();
    if (slots == nullptr) {
        return nullptr;
    }
    const engine::Vector2 pointer = InputManager::MousePosition();
    SlotController* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    // Strictly nearer only, so on equal distance the slot earlier in the list wins. A ground
    // slot with a tower is a target: that is how a powerup goes under a tower; a panel slot with
    // a tower is none.
    for (SlotController* slot : slots->ActiveSlots()) {
        if (!slot->IsPowerupDraggable() ||
            (slot->Type() == SlotType::ImageUI && slot->Tower() != nullptr)) {
            continue;
        }
        const float distance = (pointer - slot->Position()).SqrLength();
        // Both distances are squared, so the tolerance is in squared units as well and its limit
        // is included. With a tolerance of 1, slots 0.6 and 0.8 away give 0.36 and 0.64 and the
        // first wins, while one 3 away gives 9 and is out of reach.
        if (distance <= powerupSettings_->snapSwapTolerance && distance < bestDistance) {
            best = slot;
            bestDistance = distance;
        }
    }
    return best;
}

void PowerupDragger::PlaySnapSound() const {
    // The sound is named in the drag controller's settings, so without that controller nothing is
    // played.
    if (dragController_ != nullptr) {
        AudioManager::Play(dragController_->Settings().snapSound);
    }
}

}  // namespace Powerups
