// One powerup on the board: what it carries, the slot it belongs to, and which of its graphics
// it shows (the icon while it waits in the panel or is held, the plot mark on an empty ground
// slot, the glow under a tower that is in use). Slots put powerups in and take them out; the
// powerup roster that spawns, drags and saves them comes with the powerups themselves.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/Powerups/PowerupType.h"

class SlotController;

class PowerupController : public engine::Component {
public:
    enum class Graphic { Icon, Plot, Glow };

    // The powerup was given a new slot.
    engine::Event<SlotController*> OnSlotChanged;

    void Activate(Powerups::PowerupType type) { type_ = type; }

    Powerups::PowerupType Type() const { return type_; }
    SlotController* Slot() const { return slot_; }
    Graphic ShownGraphic() const { return graphic_; }

    // Names the slot before the powerup arrives there, so the slot's bookkeeping and the
    // powerup agree at once.
    void PresetSlot(SlotController* slot) { slot_ = slot; }
    // The powerup arrived at its slot.
    void SetSlot(SlotController* slot);

    void ShowIcon() { graphic_ = Graphic::Icon; }
    // The graphic that fits the slot: the icon in a panel slot, the glow under a tower that
    // stands still in a ground slot, the plot mark otherwise (no tower, or it is moving).
    void ShowPlotGraphic();

private:
    Powerups::PowerupType type_ = Powerups::PowerupType::None;
    SlotController* slot_ = nullptr;
    Graphic graphic_ = Graphic::Icon;
};
