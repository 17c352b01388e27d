// The buy-tower button that also shows the picture and number of the current tier of bought
// towers, through a TowerImageScaler, and pops it when the tier rises. The HUD's buy button is
// one; UIManager initializes it.
#pragma once

#include "game/UI/Buttons/BuyTowerButton.h"

class TowerImageScaler;

namespace UI::Buttons {

class BuyTowerButtonWithScaler : public BuyTowerButton {
public:
    BuyTowerButtonWithScaler(PressableButton& button, ShadowText& text, Popup& popup,
                             TowerImageScaler& towerImageScaler, PurchaseLooks looks,
                             const SoundData* buySound, const SoundData* disabledSound);

    // Everything the plain button does, and the tier picture follows the current tier.
    void Initialize() override;

    void UpdateTowerTier(int tier);

    TowerImageScaler& ImageScaler() const { return towerImageScaler_; }

private:
    TowerImageScaler& towerImageScaler_;
    engine::ScopedConnection tierChanged_;
};

}  // namespace UI::Buttons
