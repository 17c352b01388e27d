// The HUD manager: holds the parts of the HUD that other systems reach (the popup that explains
// a refused purchase or a full board) and initializes them at start. Initialized by the boot
// sequence after the view manager and the managers whose state the HUD shows; on the first frame
// it brings the saved volumes back, so they reach the mixer once every manager is up.
#pragma once

#include <vector>

#include "game/Systems/GameSession.h"
#include "game/Systems/Manager.h"

class ITestComponent;
class Popup;
class Trash;

namespace UI::Buttons {
class BuyTowerButton;
class SettingsButton;
}  // namespace UI::Buttons

namespace UI::Settings {
class SoundSettings;
}

namespace Systems::Reward {
class RewardController;
}

class UIManager : public Manager {
public:
    explicit UIManager(Popup* popup) : popup_(popup) {}
    ~UIManager() override;

    static UIManager* Instance() { return instance_; }

    void Initialize() override;
    void Start() override;

    // The HUD popup, or nullptr when the scene has none.
    Popup* GetPopup() const { return popup_; }
    // The HUD bin that towers are thrown into, or nullptr when the scene has none. Set before
    // Initialize, which initializes it.
    Trash* GetTrash() const { return trash_; }
    void SetTrash(Trash* trash) { trash_ = trash; }
    // The HUD's buy-tower button, or nullptr when the scene has none. Set before Initialize,
    // which initializes it.
    UI::Buttons::BuyTowerButton* GetBuyTowerButton() const { return buyTowerButton_; }
    void SetBuyTowerButton(UI::Buttons::BuyTowerButton* button) { buyTowerButton_ = button; }
    // The HUD's gear, or nullptr when the scene has none. Set before Initialize, which
    // initializes it.
    UI::Buttons::SettingsButton* GetSettingsButton() const { return settingsButton_; }
    void SetSettingsButton(UI::Buttons::SettingsButton* button) { settingsButton_ = button; }
    // The settings view's volume rows, or nullptr; their saved volumes load on the first frame.
    UI::Settings::SoundSettings* GetSoundSettings() const { return soundSettings_; }
    void SetSoundSettings(UI::Settings::SoundSettings* sound) { soundSettings_ = sound; }
    // The HUD's timed reward, or nullptr when the scene has none. Set before Initialize, which
    // initializes it.
    Systems::Reward::RewardController* GetRewardController() const { return rewardController_; }
    void SetRewardController(Systems::Reward::RewardController* reward) {
        rewardController_ = reward;
    }
    // The designers' list of developer tools, initialized last; each shows itself only in a
    // cheats build.
    void SetTestComponents(std::vector<ITestComponent*> components) {
        testComponents_ = std::move(components);
    }

private:
    static inline SessionValue<UIManager*> instance_{nullptr};

    Popup* popup_;
    Trash* trash_ = nullptr;
    UI::Buttons::BuyTowerButton* buyTowerButton_ = nullptr;
    UI::Buttons::SettingsButton* settingsButton_ = nullptr;
    UI::Settings::SoundSettings* soundSettings_ = nullptr;
    Systems::Reward::RewardController* rewardController_ = nullptr;
    std::vector<ITestComponent*> testComponents_;
};
