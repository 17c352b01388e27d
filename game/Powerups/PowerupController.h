// One powerup on the board: what it carries, the slot it belongs to and a small state machine
// (idle, flying from its box, held), with the touch collider off while it flies. PowerupManager
// creates a fixed set of them and activates one per opened box; slots put powerups in and take
// them out, the dragger moves them, the animator draws them.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/Powerups/PowerupType.h"

class SlotController;

namespace engine {
class Collider2D;
}

namespace Powerups {

class PowerupAnimator;
class PowerupDragger;
struct PowerupSettings;

class PowerupController : public engine::Component {
public:
    enum class PowerupState { Idle = 0, Animating = 1, Dragging = 2 };

    // The parts of the powerup object; a bare powerup (a slot test's) has none and only keeps
    // its kind and slot.
    struct Parts {
        PowerupDragger* dragger = nullptr;
        PowerupAnimator* animator = nullptr;
        engine::Collider2D* touchCollider = nullptr;
    };

    PowerupController() = default;
    explicit PowerupController(Parts parts) : parts_(parts) {}

    // The powerup was given a new slot.
    engine::Event<SlotController*> OnSlotChanged;

    // Once, when the manager creates the powerup: the settings go to the animator and dragger.
    void Initialize(const PowerupSettings& settings);
    // Taken from the pool as this kind: its pictures, dragging and pick-up allowed, the object
    // enabled.
    void Activate(PowerupType type);
    // Back in the pool: no dragging, no pick-up, the object disabled.
    void Deactivate();

    PowerupType Type() const { return type_; }
    PowerupState State() const { return state_; }
    SlotController* Slot() const { return slot_; }
    PowerupDragger* Dragger() const { return parts_.dragger; }
    PowerupAnimator* Animator() const { return parts_.animator; }
    engine::Collider2D* TouchCollider() const { return parts_.touchCollider; }

    // The powerup takes the slot: drawn on the slot's layer, the roster saved, OnSlotChanged.
    void SetSlot(SlotController* slot);
    // Names the slot before the powerup arrives there (SlotController::SetPowerup), so the slot's
    // bookkeeping, the powerup and the saved list agree at once.
    void PresetSlot(SlotController* slot);

    void EnterDragState() { ChangeState(PowerupState::Dragging); }
    void ExitDragState() { ChangeState(PowerupState::Idle); }
    void EnterAnimatingState() { ChangeState(PowerupState::Animating); }
    void ExitAnimatingState() { ChangeState(PowerupState::Idle); }

    // While held, the dragger's step.
    void Tick() override;

private:
    void ChangeState(PowerupState newState);

    Parts parts_;
    PowerupType type_ = PowerupType::None;
    PowerupState state_ = PowerupState::Idle;
    SlotController* slot_ = nullptr;
    const PowerupSettings* settings_ = nullptr;
};

}  // namespace Powerups
