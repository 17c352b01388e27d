// One board slot: a stone pad on the playfield or a place in the panel below it. It holds at
// most one tower and one powerup, saves its state under "Slot{id}", tells the board manager of
// every change, and offers itself for sale while it is a locked plot. SlotManager creates and
// numbers the slots; towers, powerups and the drag code put things in and take them out.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "game/Slot/SlotState.h"
#include "game/Slot/SlotType.h"
#include "game/Systems/GameSession.h"
#include "game/Tower/TowerState.h"

namespace Powerups {
class PowerupController;
}
class SlotAnimator;
struct SlotSettings;
struct SoundData;
class TowerController;

class SlotController : public engine::Component, public engine::IPointerClickHandler {
public:
    // "Slot{id}": the saved state of the slot with that id, written by the slot itself.
    static std::string SaveKey(int id) { return "Slot" + std::to_string(id); }

    // Any slot changed its state.
    static inline SessionEvent<> OnSlotStateChanged;
    // A locked plot was tapped.
    static inline SessionEvent<SlotController*> OnSlotClicked;

    SlotController(SlotType type, SlotState designerState, const SlotSettings& settings,
                   SlotAnimator& animator, const SoundData* clickSound);

    // Sets the ID and the start state without saving or raising anything.
    void Initialize(int id, SlotState startState);
    // Stores, saves under "Slot{id}" and announces the state; the animator is not touched.
    void ChangeState(SlotState newState);

    int ID() const { return id_; }
    SlotState State() const { return state_; }
    // The state the designers gave the slot, used when nothing is saved.
    SlotState DesignerState() const { return designerState_; }
    SlotType Type() const { return type_; }
    // The slot's world position on the playfield (a panel slot's too: the canvas lines up
    // with the board).
    engine::Vector2 Position() const;

    TowerController* Tower() const { return tower_; }
    Powerups::PowerupController* Powerup() const { return powerup_; }
    bool IsTowerDraggable() const { return isTowerDraggable_; }
    bool IsPowerupDraggable() const { return isPowerupDraggable_; }
    bool IsClickable() const { return isClickable_; }

    void SetTower(TowerController* tower);
    void ClearTower();
    void SetPowerup(Powerups::PowerupController* powerup);
    void ClearPowerup();
    void OnPowerupPickedUp();
    void OnPowerupDropped();
    void OnTowerDropped();
    void OnTowerPickedUp();
    // Called by the held tower on every state change.
    void NotifyTowerState(TowerState towerState);

    void Hide();
    void Show();
    // Plays the unlock clip of a bought plot. The slot turns Free at the clip's end, but the
    // store has it Free from this frame on, with the money and the price of its purchase: a game
    // stopped during the clip comes back with the plot bought.
    void Unlock();
    // Shows the usable look (the first child) for a Free or Occupied slot and the plot look (the
    // second child) for a Hidden or Locked one.
    void SetAppearanceByState();

    void SetTowerDraggable(bool set) { isTowerDraggable_ = set; }
    void SetPowerupDraggable(bool set) { isPowerupDraggable_ = set; }
    void SetClickable(bool set) { isClickable_ = set; }

    SlotAnimator& Animator() const { return animator_; }

    void OnPointerClick(const engine::PointerEventData& data) override;

private:
    void SaveState(SlotState state) const;
    void UpdateOffset();

    int id_ = 0;
    TowerController* tower_ = nullptr;
    Powerups::PowerupController* powerup_ = nullptr;
    bool isTowerDraggable_ = true;
    bool isPowerupDraggable_ = true;
    SlotState state_;
    SlotState designerState_;
    SlotType type_;
    SlotAnimator& animator_;
    const SlotSettings& settings_;
    const SoundData* clickSound_;
    TowerState previousTowerState_ = TowerState::Animating;
    bool isClickable_ = true;
};
