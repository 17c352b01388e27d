/*
 * Keeps one slot's state together with the tower and powerup on it. Changes during play go through
 * ChangeState, which stores the state, moves the slot in depth, saves it and then tells listeners.
 * A powerup on the slot is handed to the tower's shooting when the tower comes to rest and
 * withdrawn while the tower moves. Initialize must come before any state change, because the save
 * key is built from the ID it sets.
 */
#include "game/Slot/SlotController.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "game/Audio/AudioManager.h"
#include "game/Powerups/PowerupAnimator.h"
#include "game/Powerups/PowerupController.h"
#include "game/Slot/SlotAnimator.h"
#include "game/Slot/SlotSettings.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerShooting.h"

namespace {

bool IsMoving(TowerState state) {
    return state == TowerState::Animating || state == TowerState::Dragging;
}

}  // namespace

SlotController::SlotController(SlotType type, SlotState designerState, const SlotSettings& settings,
                               SlotAnimator& animator, const SoundData* clickSound)
    : state_(designerState),
      designerState_(designerState),
      type_(type),
      animator_(animator),
      settings_(settings),
      clickSound_(clickSound) {}

void SlotController::Initialize(int id, SlotState startState) {
    id_ = id;
    state_ = startState;
    isTowerDraggable_ = true;
    isPowerupDraggable_ = true;
    isClickable_ = true;
    // The board is built in the designers' start states; a saved state may show a slot that
    // started hidden, so the object follows the state both ways (shown before its animator
    // plays, which an inactive object would forget).
    if (startState != SlotState::Hidden) {
        Object().SetActive(true);
    }
    // The animator reads State() and picks the look and the clip from it, so state_ has to be set
    // by now.
    animator_.Initialize(*this);
    if (startState == SlotState::Hidden) {
        Object().SetActive(false);
    }
    UpdateOffset();
}

void SlotController::ChangeState(SlotState newState) {
    state_ = newState;
    UpdateOffset();
    SaveState(newState);
    // Raised last: SlotManager rescans the slots inside this call and reads the new state and the
    // held tower.
    OnSlotStateChanged.Raise();
}

void SlotController::SetAppearanceByState() {
    const std::vector<engine::SceneObject*>& children = Object().Children();
    // A slot without both looks keeps its children as they are; indexing them would run past the
    // end.
    if (children.size() < 2) {
        return;
    }
    const bool usable = state_ == SlotState::Free || state_ == SlotState::Occupied;
    children[0]->SetActive(usable);
    children[1]->SetActive(!usable);
}

void SlotController::SaveState(SlotState state) const {
    // The enum's number is the save format, so reordering SlotState would change the meaning of
    // existing saves.
    engine::Runtime::Current().Prefs().SetInt(SaveKey(id_), static_cast<int>(state));
}

engine::Vector2 SlotController::Position() const {
    if (type_ == SlotType::ImageUI) {
        if (auto* rect = Object().GetComponent<engine::RectTransform>()) {
            return rect->WorldCenter().XY();
        }
    }
    return GetTransform().Position().XY();
}

void SlotController::SetTower(TowerController* tower) {
    if (tower == nullptr) {
        ClearTower();
        return;
    }
    tower_ = tower;
    // Taken from the new tower, so NotifyTowerState compares against it and not against the tower
    // held before.
    previousTowerState_ = tower->State();
    tower->PresetSlot(this);
    ChangeState(SlotState::Occupied);
    OnTowerDropped();
}

void SlotController::ClearTower() {
    tower_ = nullptr;
    // With a powerup still here the slot stays Occupied; ClearPowerup does the same for a
    // remaining tower.
    if (powerup_ == nullptr) {
        ChangeState(SlotState::Free);
    }
}

void SlotController::SetPowerup(Powerups::PowerupController* powerup) {
    if (powerup == nullptr) {
        ClearPowerup();
        return;
    }
    powerup_ = powerup;
    powerup->PresetSlot(this);
    ChangeState(SlotState::Occupied);
}

void SlotController::ClearPowerup() {
    powerup_ = nullptr;
    if (tower_ == nullptr) {
        ChangeState(SlotState::Free);
    }
}

void SlotController::OnPowerupPickedUp() {
    if (powerup_ != nullptr && powerup_->Animator() != nullptr) {
        powerup_->Animator()->ShowDragGraphic();
    }
    if (tower_ != nullptr) {
        tower_->Shooting().ClearPowerup();
    }
}

void SlotController::OnPowerupDropped() {
    if (powerup_ == nullptr) {
        return;
    }
    if (powerup_->Animator() != nullptr) {
        powerup_->Animator()->ShowPlotGraphic();
    }
    if (tower_ != nullptr) {
        tower_->Shooting().SetPowerup(powerup_->Type());
    }
}

void SlotController::OnTowerDropped() {
    // A powerup waiting on the slot is applied to the arriving tower; without one, None replaces
    // whatever the tower brought along.
    if (powerup_ != nullptr) {
        OnPowerupDropped();
    } else if (tower_ != nullptr) {
        tower_->Shooting().SetPowerup(Powerups::PowerupType::None);
    }
}

void SlotController::OnTowerPickedUp() {
    if (powerup_ != nullptr && powerup_->Animator() != nullptr) {
        powerup_->Animator()->ShowPlotGraphic();
    }
    if (tower_ != nullptr) {
        tower_->Shooting().ClearPowerup();
    }
}

void SlotController::NotifyTowerState(TowerState towerState) {
    if (towerState == previousTowerState_) {
        return;
    }
    // Going from Dragging to a resting state counts as a drop, while a change between two resting
    // states does neither.
    if (IsMoving(towerState)) {
        OnTowerPickedUp();
    } else if (IsMoving(previousTowerState_)) {
        OnTowerDropped();
    }
    previousTowerState_ = towerState;
}

void SlotController::Hide() {
    animator_.Hide();
    ChangeState(SlotState::Hidden);
    Object().SetActive(false);
}

void SlotController::Show() {
    animator_.Show();
}

void SlotController::Unlock() {
    animator_.Unlock();
    // Only the save becomes Free here; state_ stays Locked until the clip's end calls ChangeState.
    if (state_ == SlotState::Locked) {
        SaveState(SlotState::Free);
    }
}

void SlotController::OnPointerClick(const engine::PointerEventData&) {
    // A plot whose unlock clip is playing is still Locked and passes this test; SlotManager turns
    // it away with IsForSale.
    if (!isClickable_ || state_ != SlotState::Locked) {
        return;
    }
    AudioManager::Play(clickSound_);
    OnSlotClicked.Raise(this);
}

void SlotController::UpdateOffset() {
    engine::Transform& transform = GetTransform();
    engine::Vector3 position = transform.LocalPosition();
    // Only z changes: a locked slot takes the depth set for its type, and in other states it
    // returns to 0.
    if (state_ == SlotState::Locked) {
        position.z = type_ == SlotType::Sprite2D ? settings_.lockedSpriteOffset
                                                 : settings_.lockedPanelOffset;
    } else {
        position.z = 0.0f;
    }
    transform.SetLocalPosition(position);
}
