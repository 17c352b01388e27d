/*
 * Turns a click into one tier step on TowerManager, then writes the label from the tier the
 * manager reports, so the text shows the manager's state and not a count kept here.
 */
#include "game/Systems/Testing/TowerSwiper.h"

#include <string>

#include "game/Systems/LoadManager.h"
#include "game/Tower/TowerManager.h"
#include "game/UI/ShadowText.h"

void TowerSwiper::Initialize() {
    // The base call sets up the object and its button; it returns nothing, so the cheats flag is
    // asked again below.
    TestSwiper::Initialize();
    // The label reads right from the start, not only after the first press.
    if (LoadManager::CheatsEnabled()) {
        ShowTier();
    }
}

void TowerSwiper::Swipe() {
    TowerManager* towers = TowerManager::Instance();
    if (towers == nullptr) {
        return;
    }
    if (Direction() == SwipeDirection::Right) {
        towers->UpgradeButton();
    } else {
        towers->DowngradeButton();
    }
    ShowTier();
}

void TowerSwiper::ShowTier() {
    const TowerManager* towers = TowerManager::Instance();
    // Without a label or a manager the text stays as it was.
    if (tierText_ != nullptr && towers != nullptr) {
        tierText_->Set("Tier " + std::to_string(towers->CurrentTier()));
    }
}
