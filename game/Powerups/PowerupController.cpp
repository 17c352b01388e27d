/*
 * Keeps a powerup's kind, slot and state, and passes each change on to the animator, the dragger
 * and the manager. Initialize must come before Activate, since it gives the parts their settings
 * and links. While the state is Dragging, Tick drives the dragger.
 */
#include "game/Powerups/PowerupController.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/SceneObject.h"
#include "game/Powerups/PowerupAnimator.h"
#include "game/Powerups/PowerupDragger.h"
#include "game/Powerups/PowerupManager.h"
#include "game/Systems/InputManager.h"

namespace Powerups {

void PowerupController::Initialize(const PowerupSettings& settings) {
    settings_ = &settings;
    if (parts_.animator != nullptr) {
        parts_.animator->Initialize(*this, settings);
    }
    // The dragger takes the animator by reference, so without an animator it stays unwired.
    if (parts_.dragger != nullptr && parts_.animator != nullptr) {
        parts_.dragger->Initialize(*this, *parts_.animator, settings,
                                   InputManager::DragController());
    }
}

void PowerupController::Activate(PowerupType type) {
    type_ = type;
    if (parts_.animator != nullptr) {
        parts_.animator->LoadSkin(type);
    }
    if (parts_.dragger != nullptr) {
        parts_.dragger->Activate();
    }
    // Enabled last, so the object already has its pictures and drag flags when it appears.
    Object().SetActive(true);
}

void PowerupController::Deactivate() {
    if (parts_.dragger != nullptr) {
        parts_.dragger->Deactivate();
    }
    Object().SetActive(false);
}

void PowerupController::SetSlot(SlotController* slot) {
    // Stored before the calls below, so the layer choice, the save and the listeners all find the
    // new slot.
    slot_ = slot;
    if (parts_.animator != nullptr) {
        parts_.animator->SetToSlotLayer();
    }
    if (PowerupManager* manager = PowerupManager::Instance()) {
        manager->SavePowerups();
    }
    OnSlotChanged.Raise(slot);
}

// Unlike SetSlot, this leaves the drawing layer alone and raises no event, because the powerup is
// not there yet.
void PowerupController::PresetSlot(SlotController* slot) {
    slot_ = slot;
    if (PowerupManager* manager = PowerupManager::Instance()) {
        manager->SavePowerups();
    }
}

void PowerupController::ChangeState(PowerupState newState) {
    // The touch collider is off only while the powerup flies from its box.
    if (state_ == PowerupState::Animating && parts_.touchCollider != nullptr) {
        parts_.touchCollider->SetEnabled(true);
    }
    state_ = newState;
    if (state_ == PowerupState::Animating && parts_.touchCollider != nullptr) {
        parts_.touchCollider->SetEnabled(false);
    }
}

void PowerupController::Tick() {
    if (state_ == PowerupState::Dragging && parts_.dragger != nullptr) {
        parts_.dragger->OnStateUpdate();
    }
}

}  // namespace Powerups
