/*
 * Runs one tower through its states: every change goes through ChangeState, which runs the old
 * state's exit action, stores the new state, runs its entry action and then tells the slot. The
 * detector's target event feeds this controller, the aiming part and the shooting part separately;
 * here it moves the tower between Idle and Aiming, and the aiming part's speed event moves it on
 * to Shooting. Initialize must come before the first Activate, which leaves the tower in Animating
 * until a slot or a drag gives it another state. Each tick then turns, drags or fires according to
 * the state.
 */
#include "game/Tower/TowerController.h"

#include <algorithm>

#include "engine/math/Quaternion.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/Slot/SlotController.h"
#include "game/Systems/InputManager.h"
#include "game/Tower/RangeDetector.h"
#include "game/Tower/TowerAiming.h"
#include "game/Tower/TowerAnimator.h"
#include "game/Tower/TowerDragger.h"
#include "game/Tower/TowerManager.h"
#include "game/Tower/TowerSettings.h"
#include "game/Tower/TowerShooting.h"
#include "game/Tower/TowerTierLabel.h"

TowerController::TowerController(const Parts& parts, const TowerSettings& settings)
    : parts_(parts), settings_(settings) {}

TowerController::~TowerController() = default;

void TowerController::Initialize() {
    // The events first: the parts initialized below may already raise them.
    targetForController_ = parts_.detector->OnTargetListUpdated.Subscribe(
        [this](EnemyController* target) { UpdateTarget(target); });
    // Aiming and shooting get each target directly, so they stay up to date even in states where
    // UpdateTarget only stores it.
    targetForAiming_ = parts_.detector->OnTargetListUpdated.Subscribe(
        [this](EnemyController* target) { parts_.aiming->SetTarget(target); });
    targetForShooting_ = parts_.detector->OnTargetListUpdated.Subscribe(
        [this](EnemyController* target) { parts_.shooting->SetTarget(target); });
    speedAchieved_ =
        parts_.aiming->onTargetSpeedAchieved.Subscribe([this] { TransitionToShooting(); });

    parts_.aiming->Initialize(settings_);
    parts_.animator->Initialize(*this, *parts_.sortingGroup, settings_);
    parts_.dragger->Initialize(*this, *parts_.animator, settings_, InputManager::DragController());
    parts_.detector->Initialize();
    // Only the look of the current tier shows; none before the first activation.
    for (engine::SceneObject* look : parts_.tierParent->Owner().Children()) {
        look->SetActive(false);
    }
}

// Serves both a pooled tower and an upgrade. The stats are kept by pointer, so they must outlive
// their use here. An upgrade needs PrepareForUpgrade first, because loading a tier shows the new
// look but does not hide the old one.
void TowerController::Activate(engine::Vector3 position, const TowerStats& stats) {
    stats_ = &stats;
    // A raw set: a pooled tower has both colliders off since its deactivation, and an upgraded
    // one keeps them until it takes its slot state again.
    state_ = TowerState::Animating;

    // Must precede the parts' activation below, which dereferences the body transform chosen here.
    LoadCurrentTier();

    engine::Transform& root = GetTransform();
    root.SetPosition(position);
    root.SetRotation(engine::Quaternion::Identity());
    root.SetLocalScale(engine::Vector3::One());

    parts_.aiming->Activate();
    parts_.animator->Activate(*bodyTransform_);
    parts_.shooting->Activate(*parts_.animator, *bodyTransform_, stats);
    parts_.dragger->Activate();
    Object().SetActive(true);
}

void TowerController::LoadCurrentTier() {
    const std::vector<engine::SceneObject*>& looks = parts_.tierParent->Owner().Children();
    // The template builds one look per setup and a tier's skin is a setup index, so the clamp
    // only matters for a template built with fewer looks than the content has.
    const size_t index =
        std::min(static_cast<size_t>(std::max(stats_->skinID, 0)), looks.size() - 1);
    engine::SceneObject& look = *looks[index];
    tierTransform_ = &look.GetTransform();
    bodyTransform_ = &look.Children().front()->GetTransform();
    look.SetActive(true);
    const std::vector<engine::SceneObject*>& bodyParts = bodyTransform_->Owner().Children();
    if (!bodyParts.empty()) {
        if (auto* label = bodyParts.back()->GetComponent<TowerTierLabel>()) {
            label->Show(stats_->tier);
        }
    }
    if (TowerManager* manager = TowerManager::Instance()) {
        // The sprite number is one above the look index: skin 0 asks for 1. Without a manager or a
        // sprite, the look keeps the scale it has.
        if (const engine::Sprite* sprite = manager->GetTowerSprite(stats_->skinID + 1)) {
            TowerManager::SetTierScale(*tierTransform_, *sprite, settings_.maxRectSize);
        }
    }
}

// The state change comes first, so a tower that was aiming or firing stops through its exit
// action, and detection and the touch collider go off before the parts are reset.
void TowerController::Deactivate() {
    ChangeState(TowerState::Animating);
    parts_.shooting->Deactivate();
    parts_.dragger->Deactivate();
    PrepareForUpgrade();
    Object().SetActive(false);
}

void TowerController::PrepareForUpgrade() {
    GetTransform().SetLocalScale(engine::Vector3::One());
    // Both transforms are null until the first activation, and a freshly pooled tower can be
    // deactivated before that.
    if (tierTransform_ != nullptr) {
        tierTransform_->Owner().SetActive(false);
        tierTransform_->SetLocalScale(engine::Vector3::One());
    }
    if (bodyTransform_ != nullptr) {
        parts_.animator->ResetBody();
    }
}

// Records the slot and saves, but leaves state, drawing layer and order alone and raises no event;
// SetSlot does the full placement.
void TowerController::PresetSlot(SlotController* slot) {
    slot_ = slot;
    if (TowerManager* manager = TowerManager::Instance()) {
        manager->SaveTowers();
    }
}

void TowerController::SetSlot(SlotController* slot) {
    slot_ = slot;
    SetStateBySlot();
    parts_.animator->SetToSlotLayer();
    parts_.animator->SetToSlotOrder();
    if (TowerManager* manager = TowerManager::Instance()) {
        manager->SaveTowers();
    }
    OnSlotChanged.Raise(slot);
}

void TowerController::SetStateBySlot() {
    // Without a slot the tower keeps its current state.
    if (slot_ == nullptr) {
        return;
    }
    ChangeState(slot_->Type() == SlotType::ImageUI ? TowerState::UISlot : TowerState::Idle);
}

// Changing to the current state is not skipped: its exit and entry actions both run again.
void TowerController::ChangeState(TowerState newState) {
    OnStateExit(state_);
    // Stored before the entry action, which may change the state itself: entering Idle with a
    // target ends in Aiming, and a later store would overwrite that with Idle.
    state_ = newState;
    OnStateEnter(newState);
    // Entering Idle with a known target moves on to Aiming at once, and that inner change has
    // told the slot already: telling it Idle afterwards would leave it a state the tower left.
    if (slot_ != nullptr && state_ == newState) {
        slot_->NotifyTowerState(newState);
    }
}

void TowerController::EnterDragState() {
    ChangeState(TowerState::Dragging);
}

void TowerController::ExitDragState() {
    SetStateBySlot();
}

void TowerController::EnableCollider() {
    parts_.touchCollider->SetEnabled(true);
}

void TowerController::DisableCollider() {
    parts_.touchCollider->SetEnabled(false);
}

void TowerController::Tick() {
    OnStateUpdate();
}

void TowerController::UpdateTarget(EnemyController* newTarget) {
    // A repeated target must not restart the turn or interrupt firing.
    if (newTarget == targetEnemy_) {
        return;
    }
    // Stored before any state change, because entering Idle reads it: with the old target still
    // set, losing an enemy would lead straight back to Aiming. In the three states below it is
    // only remembered, until the next entry into Idle picks it up.
    targetEnemy_ = newTarget;
    if (state_ == TowerState::Animating || state_ == TowerState::Dragging ||
        state_ == TowerState::UISlot) {
        return;
    }
    // A new target while Shooting also goes back through Aiming, so the turning speed builds up
    // again before the next firing starts.
    ChangeState(newTarget != nullptr ? TowerState::Aiming : TowerState::Idle);
}

void TowerController::TransitionToShooting() {
    // The speed event counts only while Aiming; in another state it must not start the guns.
    if (state_ == TowerState::Aiming) {
        ChangeState(TowerState::Shooting);
    }
}

void TowerController::CheckForTarget() {
    if (targetEnemy_ != nullptr) {
        ChangeState(TowerState::Aiming);
    }
}

void TowerController::OnStateEnter(TowerState state) {
    switch (state) {
        case TowerState::Animating:
            parts_.detector->SetDetection(false);
            DisableCollider();
            break;
        case TowerState::Idle:
            // Only this entry switches detection on; Aiming and Shooting rely on it still being
            // on.
            parts_.detector->SetDetection(true);
            CheckForTarget();
            break;
        case TowerState::Aiming:
            parts_.aiming->ResetSpeed();
            parts_.aiming->Accelerate();
            break;
        case TowerState::Shooting:
            parts_.shooting->StartShooting();
            break;
        case TowerState::Dragging:
        case TowerState::UISlot:
            // Unlike Animating, these states leave the touch collider as it is, so a tower parked
            // in the panel can still be touched.
            parts_.detector->SetDetection(false);
            break;
    }
}

void TowerController::OnStateExit(TowerState state) {
    switch (state) {
        case TowerState::Animating:
            // Undoes the switch-off made on entering Animating, whichever state follows.
            EnableCollider();
            break;
        case TowerState::Aiming:
            parts_.aiming->Stop();
            break;
        case TowerState::Shooting:
            parts_.shooting->StopShooting();
            break;
        case TowerState::Idle:
        case TowerState::Dragging:
        case TowerState::UISlot:
            break;
    }
}

void TowerController::OnStateUpdate() {
    switch (state_) {
        case TowerState::Aiming:
        case TowerState::Shooting:
            // Turning continues while firing, so the body keeps following a moving target, and it
            // runs before the barrels are updated below.
            parts_.aiming->LookAtTarget();
            break;
        case TowerState::Dragging:
            parts_.dragger->OnStateUpdate();
            break;
        case TowerState::UISlot:
            // A parked tower does nothing, not even finish its barrels' cycle.
            return;
        case TowerState::Animating:
        case TowerState::Idle:
            break;
    }
    // Every other state lets the barrels finish the cycle they started.
    parts_.shooting->UpdateShooting();
}
