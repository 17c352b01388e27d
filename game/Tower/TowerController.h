// One tower on the board. It runs the tower's state machine (moved by an animation, waiting,
// turning toward its target, firing, held, parked in the panel), follows the target that its
// range detector names, and wires its parts together: aiming, shooting, dragging and visuals.
// TowerManager creates the pooled towers, activates, upgrades and deactivates them.
#pragma once

#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "game/Tower/TowerState.h"
#include "game/Tower/TowerStats.h"

class EnemyController;
class RangeDetector;
class SlotController;
class TowerAiming;
class TowerAnimator;
class TowerDragger;
class TowerShooting;
struct TowerSettings;

namespace engine {
class CircleCollider2D;
class SortingGroup;
class Transform;
}  // namespace engine

class TowerController : public engine::Component {
public:
    // The parts of a tower object as the tower template builds them.
    struct Parts {
        TowerAiming* aiming = nullptr;
        TowerShooting* shooting = nullptr;
        TowerAnimator* animator = nullptr;
        TowerDragger* dragger = nullptr;
        // Parent of one child per look; each look's first child is the turning body.
        engine::Transform* tierParent = nullptr;
        engine::SortingGroup* sortingGroup = nullptr;
        RangeDetector* detector = nullptr;
        engine::CircleCollider2D* touchCollider = nullptr;
    };

    TowerController(const Parts& parts, const TowerSettings& settings);
    ~TowerController() override;

    // The tower took a slot.
    engine::Event<SlotController*> OnSlotChanged;

    // Once, when the pool is built: events first, then the parts.
    void Initialize();
    // Taken from the pool or upgraded: the stats of its tier, at a world point.
    void Activate(engine::Vector3 position, const TowerStats& stats);
    void Deactivate();
    void PrepareForUpgrade();

    void PresetSlot(SlotController* slot);
    void SetSlot(SlotController* slot);
    void SetStateBySlot();
    void ChangeState(TowerState newState);
    void EnterDragState();
    void ExitDragState();

    void EnableCollider();
    void DisableCollider();

    void Tick() override;

    TowerState State() const { return state_; }
    SlotController* Slot() const { return slot_; }
    int Tier() const { return stats_ ? stats_->tier : 0; }
    const TowerStats* Stats() const { return stats_; }
    EnemyController* Target() const { return targetEnemy_; }

    TowerShooting& Shooting() const { return *parts_.shooting; }
    TowerAnimator& Animator() const { return *parts_.animator; }
    TowerDragger& Dragger() const { return *parts_.dragger; }
    TowerAiming& Aiming() const { return *parts_.aiming; }
    RangeDetector& Detector() const { return *parts_.detector; }
    engine::SortingGroup& SortingGroup() const { return *parts_.sortingGroup; }
    // The child of the tier parent showing the current look, and its turning body.
    engine::Transform* TierTransform() const { return tierTransform_; }
    engine::Transform* BodyTransform() const { return bodyTransform_; }

private:
    // The look of the tier: its child of the tier parent, its body, its number and its size.
    void LoadCurrentTier();
    void UpdateTarget(EnemyController* newTarget);
    void TransitionToShooting();
    void CheckForTarget();
    void OnStateEnter(TowerState state);
    void OnStateExit(TowerState state);
    void OnStateUpdate();

    Parts parts_;
    const TowerSettings& settings_;
    TowerState state_ = TowerState::Animating;
    SlotController* slot_ = nullptr;
    EnemyController* targetEnemy_ = nullptr;
    engine::Transform* tierTransform_ = nullptr;
    engine::Transform* bodyTransform_ = nullptr;
    const TowerStats* stats_ = nullptr;
    engine::ScopedConnection targetForController_;
    engine::ScopedConnection targetForAiming_;
    engine::ScopedConnection targetForShooting_;
    engine::ScopedConnection speedAchieved_;
};
