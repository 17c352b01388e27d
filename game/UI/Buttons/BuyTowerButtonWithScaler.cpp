#include "game/UI/Buttons/BuyTowerButtonWithScaler.h"

#include "engine/ui/Image.h"
#include "game/Tower/TowerImageScaler.h"
#include "game/Tower/TowerManager.h"

namespace UI::Buttons {

BuyTowerButtonWithScaler::BuyTowerButtonWithScaler(PressableButton& button, ShadowText& text,
                                                   Popup& popup, TowerImageScaler& towerImageScaler,
                                                   PurchaseLooks looks, const SoundData* buySound,
                                                   const SoundData* disabledSound)
    : BuyTowerButton(button, text, popup, looks, buySound, disabledSound),
      towerImageScaler_(towerImageScaler) {}

void BuyTowerButtonWithScaler::Initialize() {
    BuyTowerButton::Initialize();
    // The scaler takes its pictures and number places from the roster, which only exists once
    // the managers run.
    if (Towers() != nullptr) {
        towerImageScaler_.manager = Towers();
        towerImageScaler_.settings = &Towers()->Settings();
    }
    tierChanged_ = TowerManager::OnCurrentTierChanged.Subscribe(
        this, &BuyTowerButtonWithScaler::UpdateTowerTier);
}

void BuyTowerButtonWithScaler::UpdateTowerTier(int tier) {
    towerImageScaler_.SetTier(tier);
    // Hidden until a tier with a picture is known, so the window never shows an empty
    // rectangle.
    if (engine::Image* image = towerImageScaler_.image) {
        image->enabled = image->sprite.has_value();
    }
}

}  // namespace UI::Buttons
