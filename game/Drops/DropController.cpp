/*
 * Runs a pooled drop box as a small state machine built from flags, a tween and a countdown.
 * Activate stores the content and StartFall resets the state left by the previous use; from there
 * either the tween's completion leads to OnLanded, or a tap leads to OnClickConfirmed, which may
 * come before or after the landing. Opening hands the content to the tower or powerup manager, has
 * DropManager save its list and starts the countdown that Tick runs until FinishDespawn gives the
 * box back. Initialize has to come before the first Activate, because the fall reads the settings
 * through the stored pointer.
 */
#include "game/Drops/DropController.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"
#include "game/Audio/AudioManager.h"
#include "game/Drops/DropManager.h"
#include "game/Drops/DropSettings.h"
#include "game/Powerups/PowerupManager.h"
#include "game/Slot/SlotManager.h"
#include "game/Systems/InputManager.h"
#include "game/Tower/TowerManager.h"
#include "game/Tower/TowerStats.h"
#include "game/UI/Popup.h"

namespace Drops {

DropController::DropController(Parts parts) : parts_(parts) {}

void DropController::Initialize(const DropSettings& settings, Popup* popup) {
    // Only the address is kept, so the settings must outlive the box.
    settings_ = &settings;
    popup_ = popup;
}

void DropController::Activate(const TowerStats& towerStats, engine::Vector3 start,
                              engine::Vector3 target) {
    // The content is set before StartFall because UpdateSkin picks the skin from it. Both
    // overloads write all three fields, so nothing of the box's previous content stays behind.
    type_ = DropType::Tower;
    towerStats_ = &towerStats;
    powerupType_ = Powerups::PowerupType::None;
    StartFall(start, target);
}

void DropController::Activate(Powerups::PowerupType powerupType, engine::Vector3 start,
                              engine::Vector3 target) {
    type_ = DropType::Powerup;
    towerStats_ = nullptr;
    powerupType_ = powerupType;
    StartFall(start, target);
}

// A tower box without stats reports tier 1, the lowest tier that DropManager::LoadDrops accepts.
int DropController::SavedData() const {
    if (type_ == DropType::Tower) {
        return towerStats_ != nullptr ? towerStats_->tier : 1;
    }
    return static_cast<int>(powerupType_);
}

void DropController::StartFall(engine::Vector3 start, engine::Vector3 target) {
    GetTransform().SetPosition(start);
    UpdateSkin();
    // The order comes from the landing height, not the current one, so it stays fixed for the
    // whole fall.
    SetFallSorting(target.y);
    PlayBox(settings_->boxFalling, true);
    PlayParachute(settings_->parachuteFalling, true);
    movement_ = engine::Runtime::Current()
                    .Tweens()
                    .Move(GetTransform(), target, settings_->dropFallSpeed)
                    .SetSpeedBased()
                    .SetEase(engine::Ease::Linear)
                    .SetUpdate(engine::TimeStream::Scaled)
                    .OnComplete([this] { OnLanded(); });
    AudioManager::Play(settings_->fallingSound);
    isInteractable_ = true;
    isClickable_ = true;
    isFalling_ = true;
    // A negative value means no countdown is running, so Tick leaves the falling box alone.
    despawnRemaining_ = -1.0f;
    SetBodiesUnscaled(false);
    updateUnscaled_ = false;
    parts_.touchCollider->SetEnabled(true);
    Object().SetActive(true);
}

void DropController::UpdateSkin() {
    const std::string* skin = nullptr;
    if (type_ == DropType::Tower) {
        skin = &settings_->towerSkin;
    } else if (powerupType_ == Powerups::PowerupType::Poison) {
        skin = &settings_->poisonSkin;
    } else if (powerupType_ == Powerups::PowerupType::Freeze) {
        skin = &settings_->freezeSkin;
    } else if (powerupType_ == Powerups::PowerupType::AreaDamage) {
        skin = &settings_->areaDamageSkin;
    }
    // Other kinds have no box of their own and keep the look the box had.
    if (skin != nullptr && parts_.boxAnimation != nullptr) {
        parts_.boxAnimation->SetSkin(*skin);
    }
}

void DropController::SetFallSorting(float landingY) {
    // Boxes that land lower on the screen are drawn in front while falling; the cast truncates
    // toward zero.
    const int order = static_cast<int>(-static_cast<float>(SortingMultiplier) * landingY);
    parts_.boxGroup->sortingOrder = order;
    parts_.boxGroup->sortingLayer = settings_->fallSortingLayer;
    parts_.parachuteGroup->sortingOrder = order + 1;
    parts_.parachuteGroup->sortingLayer = settings_->fallSortingLayer;
}

void DropController::SetDropSorting() {
    // The parachute keeps its falling order as it collapses.
    parts_.boxGroup->sortingOrder = 0;
    parts_.boxGroup->sortingLayer = settings_->dropSortingLayer;
}

// Completion callback of the fall tween. The falling flag is cleared before the events go out, so
// their listeners already see a box at rest.
void DropController::OnLanded() {
    movement_ = {};
    if (!isClickable_) {
        return;
    }
    isFalling_ = false;
    PlayBox(settings_->boxDrop, false);
    PlayParachute(settings_->parachuteDrop, false);
    AudioManager::Play(settings_->landingSound);
    SetDropSorting();
    OnLandedEvent.Raise();
    OnAnyBoxLanded.Raise(GetTransform().Position().XY());
}

// The box that got the tap checks only its own interactable flag; from there on everything
// concerns the box found under the finger, including its popup and its settings, which may be
// another one.
void DropController::OnPointerClick(const engine::PointerEventData&) {
    if (!isInteractable_) {
        return;
    }
    // Boxes may lie on top of each other: whichever of them heard the tap, it opens the one
    // lowest on the board under the finger.
    InputManager* input = InputManager::Instance();
    DropManager* manager = DropManager::Instance();
    if (input == nullptr || manager == nullptr) {
        return;
    }
    engine::Transform* target = input->GetLowestTarget(settings_->filter);
    DropController* drop = target != nullptr ? manager->GetController(target->Owner()) : nullptr;
    if (drop == nullptr || !drop->isClickable_) {
        return;
    }
    const SlotManager* slots = SlotManager::Instance();
    // Towers and powerups take different slots, so a full tower board does not stop a powerup box
    // from opening. Without a SlotManager there is no room at all.
    const bool hasRoom =
        slots != nullptr && (drop->type_ == DropType::Tower ? slots->FreeTowerSlot() != nullptr
                                                            : slots->FreePowerupSlot() != nullptr);
    if (!hasRoom) {
        if (drop->popup_ != nullptr) {
            drop->popup_->Show(Popup::Type::BoardIsFull);
        }
        AudioManager::Play(drop->settings_->disabledSound);
        return;
    }
    drop->OnClickConfirmed();
}

void DropController::OnClickConfirmed() {
    // Read before the flags are cleared below: a box that has landed already started its
    // parachute's collapse in OnLanded, and playing it again would restart it.
    const bool wasFalling = isFalling_;
    // Killed without completing, so no landing follows a box opened in mid-air.
    movement_.Kill();
    movement_ = {};
    PlayBox(settings_->boxOpen, false);
    if (wasFalling) {
        PlayParachute(settings_->parachuteDrop, false);
    }
    parts_.touchCollider->SetEnabled(false);
    isInteractable_ = false;
    // Must be cleared before OnDropOpened: SaveDrops lists the active boxes that are still
    // clickable, so a later reset would leave this opened box in the saved list.
    isClickable_ = false;
    isFalling_ = false;
    if (type_ == DropType::Powerup) {
        if (Powerups::PowerupManager* powerups = Powerups::PowerupManager::Instance()) {
            powerups->SpawnPowerupFromDrop(*parts_.itemPoint, powerupType_, *settings_);
        }
    } else if (TowerManager* towers = TowerManager::Instance();
               towers != nullptr && towerStats_ != nullptr) {
        towers->SpawnTowerFromDrop(*parts_.itemPoint, *towerStats_, *settings_);
    }
    if (DropManager* manager = DropManager::Instance()) {
        manager->OnDropOpened();
    }
    AudioManager::Play(settings_->unboxSound);
    // Starts the countdown in Tick. A wait of 0 is still a running countdown and ends on the next
    // tick.
    despawnRemaining_ = settings_->despawnWaitTime;
}

void DropController::Tick() {
    if (despawnRemaining_ < 0.0f) {
        return;
    }
    despawnRemaining_ -= Object().GetRuntime().GetTime().UnscaledDeltaTime();
    if (despawnRemaining_ <= 0.0f) {
        FinishDespawn();
    }
}

void DropController::FinishDespawn() {
    // Back to exactly -1, since the countdown may have ended at 0, which Tick would take for one
    // still running. The box is reset and hidden before DespawnDrop puts it in the pool, where the
    // next drop can pick it up.
    despawnRemaining_ = -1.0f;
    SetToNormalTime();
    Object().SetActive(false);
    if (DropManager* manager = DropManager::Instance()) {
        manager->DespawnDrop(*this);
    }
}

void DropController::SetToUnscaledTime() {
    updateUnscaled_ = true;
    SetBodiesUnscaled(true);
}

void DropController::SetToNormalTime() {
    updateUnscaled_ = false;
    SetBodiesUnscaled(false);
}

void DropController::SetBodiesUnscaled(bool unscaled) {
    for (engine::skeleton::SkeletonAnimation* body :
         {parts_.boxAnimation, parts_.parachuteAnimation}) {
        if (body != nullptr) {
            body->updateUnscaled = unscaled;
        }
    }
}

void DropController::PlayBox(const std::string& animation, bool loop) {
    if (parts_.boxAnimation != nullptr) {
        parts_.boxAnimation->GetAnimationState().SetAnimation(0, animation, loop);
    }
}

void DropController::PlayParachute(const std::string& animation, bool loop) {
    if (parts_.parachuteAnimation != nullptr) {
        parts_.parachuteAnimation->GetAnimationState().SetAnimation(0, animation, loop);
    }
}

void DropController::OnDestroy() {
    // The tween's completion callback holds a raw pointer to this box, so it must not outlive it.
    movement_.Kill();
}

}  // namespace Drops
