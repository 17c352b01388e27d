#include "game/UI/UIManager.h"

#include "game/Systems/Reward/RewardController.h"
#include "game/Systems/Testing/ITestComponent.h"
#include "game/UI/Buttons/BuyTowerButton.h"
#include "game/UI/Buttons/SettingsButton.h"
#include "game/UI/Popup.h"
#include "game/UI/Settings/SoundSettings.h"
#include "game/UI/Trash.h"

UIManager::~UIManager() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void UIManager::Initialize() {
    instance_ = this;
    // In this order: the buy button, the settings button, the reward, the bin, then the
    // developer tools. The popup
    // starts hidden (its first Show brings it in): the buy button that owns it hides it as it
    // initializes, and a HUD without one hides it here.
    if (buyTowerButton_ != nullptr) {
        buyTowerButton_->Initialize();
    } else if (popup_ != nullptr) {
        popup_->Initialize();
    }
    if (settingsButton_ != nullptr) {
        settingsButton_->Initialize();
    }
    if (rewardController_ != nullptr) {
        rewardController_->Initialize();
    }
    if (trash_ != nullptr) {
        trash_->Initialize();
    }
    for (ITestComponent* component : testComponents_) {
        component->Initialize();
    }
}

void UIManager::Start() {
    if (soundSettings_ != nullptr) {
        soundSettings_->LoadVolume();
    }
}
