#include "game/Tower/TowerDragger.h"

#include <limits>

#include "game/Audio/AudioManager.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Systems/Dragging/DragController.h"
#include "game/Systems/InputManager.h"
#include "game/Tower/TowerAnimator.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerManager.h"
#include "game/Tower/TowerSettings.h"
#include "game/UI/Trash.h"
#include "game/UI/UIManager.h"

namespace {

enum class DragSound { Snap, Merge };

// The sounds are the shared drag controller's; a dragger built without one plays none.
void PlaySound(const DragController* dragController, DragSound sound) {
    if (dragController == nullptr) {
        return;
    }
    const DragSettings& settings = dragController->Settings();
    AudioManager::Play(sound == DragSound::Snap ? settings.snapSound : settings.mergeSound);
}

}  // namespace

void TowerDragger::Initialize(TowerController& controller, TowerAnimator& animator,
                              const TowerSettings& settings, DragController* dragController) {
    towerController_ = &controller;
    towerAnimator_ = &animator;
    towerSettings_ = &settings;
    dragController_ = dragController;
}

void TowerDragger::Activate() {
    isInteractable_ = true;
    canBePickedUp_ = true;
    UIManager* ui = UIManager::Instance();
    trash_ = ui != nullptr ? ui->GetTrash() : nullptr;
}

void TowerDragger::Deactivate() {
    isInteractable_ = false;
    canBePickedUp_ = false;
    originalSlot_ = nullptr;
    selectedSlot_ = nullptr;
    selectedTower_ = nullptr;
    if (dragController_ != nullptr) {
        dragController_->CheckDeactivated(this);
    }
    // Idle without its entry action: the tower's own reset puts the body back to rest, and a
    // tower that has just been built for the pool has no body yet.
    dragState_ = DragState::Idle;
}

bool TowerDragger::BeginDrag() {
    // A tower without a slot (never placed) would have nowhere to snap back to.
    if (!canBePickedUp_ || !isInteractable_ || towerController_->Slot() == nullptr) {
        return false;
    }
    ChangeState(DragState::OverFirstSlot);
    towerController_->EnterDragState();
    return true;
}

void TowerDragger::EndDrag() {
    OnStateConfirm(dragState_);
    // Back at rest in its slot, unless a merge or a throw-away has taken the tower out of the
    // player's hands: the merge motion or the pool settles it then.
    if (isInteractable_) {
        dragState_ = DragState::Idle;
        EnterIdle();
        towerController_->SetStateBySlot();
    }
    OnDraggingCompleted.Raise();
}

void TowerDragger::OnPointerDown(const engine::PointerEventData&) {
    if (dragController_ != nullptr) {
        dragController_->TryBeginDrag();
    }
}

void TowerDragger::OnPointerUp(const engine::PointerEventData&) {
    if (dragController_ != nullptr) {
        dragController_->TryEndDrag();
    }
}

void TowerDragger::OnStateUpdate() {
    if (!isInteractable_ || dragState_ == DragState::Idle) {
        return;
    }
    // Snapped states rest where they snapped; the others follow the finger.
    if (dragState_ == DragState::OverFirstSlot || dragState_ == DragState::Hovering ||
        dragState_ == DragState::Swapping) {
        towerAnimator_->FollowMouse();
    }
    // The bin first, so that a slot change found in the same frame wins.
    CheckTrash();
    CheckSlots();
}

void TowerDragger::ContinueAfterMerging() {
    isInteractable_ = true;
    dragState_ = DragState::Idle;
    EnterIdle();
    towerController_->SetStateBySlot();
    OnMergingCompleted.Raise();
}

void TowerDragger::ChangeState(DragState newState) {
    if (!isInteractable_) {
        return;
    }
    OnStateExit(dragState_);
    dragState_ = newState;
    OnStateEnter(newState);
}

void TowerDragger::OnStateEnter(DragState state) {
    switch (state) {
        case DragState::Idle:
            EnterIdle();
            break;
        case DragState::OverFirstSlot:
            originalSlot_ = towerController_->Slot();
            selectedSlot_ = originalSlot_;
            towerAnimator_->ScaleUp();
            towerAnimator_->SetToDragLayer();
            towerAnimator_->SetToPrimaryOrder();
            towerAnimator_->RotateNorth();
            break;
        case DragState::Hovering:
            break;
        case DragState::Snapping:
            towerAnimator_->SnapToSlot(*selectedSlot_);
            break;
        case DragState::Swapping:
            selectedTower_ = selectedSlot_->Tower();
            break;
        case DragState::Merging:
            selectedTower_ = selectedSlot_->Tower();
            towerAnimator_->EnterMergeAsPrimary(*selectedSlot_);
            selectedTower_->Animator().EnterMergeAsSecondary();
            break;
        case DragState::Trashing:
            towerAnimator_->SnapToTrash(trash_->GetSnapPoint());
            trash_->TowerEntered();
            break;
    }
}

void TowerDragger::OnStateExit(DragState state) {
    switch (state) {
        case DragState::Merging:
            selectedTower_->Animator().ExitMergeAsSecondary();
            break;
        case DragState::Trashing:
            trash_->TowerExited();
            break;
        default:
            break;
    }
}

void TowerDragger::OnStateConfirm(DragState state) {
    TowerController& tower = *towerController_;
    switch (state) {
        case DragState::Idle:
            break;
        case DragState::OverFirstSlot:
        case DragState::Hovering:
            towerAnimator_->SnapToSlot(*tower.Slot());
            PlaySound(dragController_, DragSound::Snap);
            break;
        case DragState::Snapping:
            // Dropped on its own slot, it clears and takes the same slot again.
            tower.Slot()->ClearTower();
            selectedSlot_->SetTower(&tower);
            tower.SetSlot(selectedSlot_);
            PlaySound(dragController_, DragSound::Snap);
            break;
        case DragState::Swapping: {
            TowerController& other = *selectedTower_;
            originalSlot_->SetTower(&other);
            selectedSlot_->SetTower(&tower);
            other.SetSlot(originalSlot_);
            tower.SetSlot(selectedSlot_);
            towerAnimator_->SnapToSlot(*selectedSlot_);
            other.Animator().SnapToSlot(*originalSlot_);
            other.Animator().RotateNorth();
            PlaySound(dragController_, DragSound::Snap);
            if (TowerManager* manager = TowerManager::Instance()) {
                manager->RecordSwap();
            }
            break;
        }
        case DragState::Merging:
            TowerAnimator::AnimateMerging(*selectedSlot_, tower, *selectedTower_);
            if (TowerManager* manager = TowerManager::Instance()) {
                manager->BeginMerge(tower, *selectedTower_);
            }
            originalSlot_->ClearTower();
            selectedSlot_->SetTower(&tower);
            tower.SetSlot(selectedSlot_);
            PlaySound(dragController_, DragSound::Merge);
            break;
        case DragState::Trashing:
            trash_->TowerTrashed();
            originalSlot_->ClearTower();
            TowerManager::Instance()->TrashTower(tower);
            break;
    }
}

void TowerDragger::EnterIdle() {
    towerAnimator_->ScaleDown();
    towerAnimator_->SetToSlotLayer();
    towerAnimator_->SetToSlotOrder();
}

void TowerDragger::CheckTrash() {
    const bool usable = TrashIsUsable();
    const bool overTrash =
        usable && (InputManager::MousePosition() - trash_->Position()).SqrLength() <=
                      towerSettings_->trashTolerance;
    if (overTrash) {
        if (dragState_ != DragState::Trashing) {
            ChangeState(DragState::Trashing);
        }
        return;
    }
    // Left behind also when the bin hides or is switched off under the tower, so a release can
    // never throw a tower into a bin that the player cannot use.
    if (dragState_ == DragState::Trashing) {
        ChangeState(DragState::Hovering);
        // The slot chosen before the bin is no longer shown: forgetting it lets the slot check
        // below choose it again, where the tower would otherwise hover over a slot it could take.
        selectedSlot_ = nullptr;
    }
}

void TowerDragger::CheckSlots() {
    SlotController* target = GetTargetSlot();
    if (target == selectedSlot_) {
        return;
    }
    selectedSlot_ = target;
    if (target == nullptr) {
        ChangeState(DragState::Hovering);
        return;
    }
    TowerController* other = target->Tower();
    if (other == nullptr || other == towerController_) {
        ChangeState(DragState::Snapping);
    } else if (!other->Dragger().IsInteractable()) {
        // Still flying from its box or merging: no partner for a swap or a merge.
        ChangeState(DragState::Hovering);
    } else if (TowerManager::CanMerge(*towerController_, *other)) {
        ChangeState(DragState::Merging);
    } else {
        ChangeState(DragState::Swapping);
    }
}

SlotController* TowerDragger::GetTargetSlot() const {
    SlotManager* slots = SlotManager::Instance();
    if (slots == nullptr) {
        return nullptr;
    }
    const engine::Vector2 pointer = InputManager::MousePosition();
    SlotController* bestMerge = nullptr;
    SlotController* bestPlace = nullptr;
    float bestMergeDistance = std::numeric_limits<float>::infinity();
    float bestPlaceDistance = std::numeric_limits<float>::infinity();
    // Strictly nearer only, so on equal distance the slot earlier in the list wins.
    for (SlotController* slot : slots->ActiveSlots()) {
        if (!slot->IsTowerDraggable()) {
            continue;
        }
        const float distance = (pointer - slot->Position()).SqrLength();
        const TowerController* other = slot->Tower();
        if (other != nullptr && other != towerController_ &&
            TowerManager::CanMerge(*towerController_, *other)) {
            // A same-tier tower is only ever a merge partner, never a place to swap with.
            if (distance <= towerSettings_->mergeTolerance && distance < bestMergeDistance) {
                bestMerge = slot;
                bestMergeDistance = distance;
            }
            continue;
        }
        // A panel slot's powerup waits there for the player; a tower cannot share it.
        if (slot->Type() == SlotType::ImageUI && slot->Powerup() != nullptr) {
            continue;
        }
        if (distance <= towerSettings_->snapSwapTolerance && distance < bestPlaceDistance) {
            bestPlace = slot;
            bestPlaceDistance = distance;
        }
    }
    return bestMerge != nullptr ? bestMerge : bestPlace;
}

bool TowerDragger::TrashIsUsable() const {
    return trash_ != nullptr && trash_->Interactable();
}
