#include "game/Powerups/PowerupController.h"

#include "game/Slot/SlotController.h"
#include "game/Tower/TowerController.h"

void PowerupController::SetSlot(SlotController* slot) {
    slot_ = slot;
    OnSlotChanged.Raise(slot);
}

void PowerupController::ShowPlotGraphic() {
    if (slot_ == nullptr || slot_->Type() == SlotType::ImageUI) {
        graphic_ = Graphic::Icon;
        return;
    }
    const TowerController* tower = slot_->Tower();
    const bool towerInUse = tower != nullptr && tower->State() != TowerState::Animating &&
                            tower->State() != TowerState::Dragging;
    graphic_ = towerInUse ? Graphic::Glow : Graphic::Plot;
}
