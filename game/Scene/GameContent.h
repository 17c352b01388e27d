// Every piece of designer data the game reads at start, loaded from the content folder in one
// pass so that a bad file stops start-up with one clear line before anything runs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/Audio/AudioSettings.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Bullet/BulletLibrary.h"
#include "game/Coins/MoneySettings.h"
#include "game/Drops/DropSettings.h"
#include "game/Enemy/EnemySettings.h"
#include "game/Powerups/PowerupBalance.h"
#include "game/Powerups/PowerupSettings.h"
#include "game/Scene/BoardLayout.h"
#include "game/Scene/ViewsLayout.h"
#include "game/Slot/SlotSettings.h"
#include "game/Systems/BalanceSettings.h"
#include "game/Systems/Dragging/DragSettings.h"
#include "game/Systems/LoadManager.h"
#include "game/Systems/LoadingScreenSettings.h"
#include "game/Systems/Onboarding/OnboardingSettings.h"
#include "game/Systems/Reward/RewardSettings.h"
#include "game/Systems/TimerSettings.h"
#include "game/Systems/WaveManager.h"
#include "game/Tools/CameraScaler.h"
#include "game/Tower/TowerLooks.h"
#include "game/Tower/TowerSettings.h"
#include "game/Tower/TowerSetup.h"
#include "game/UI/Buttons/ButtonSettings.h"
#include "game/UI/Buttons/BuyTowerButtonLayout.h"
#include "game/UI/Indicator/IndicatorSettings.h"
#include "game/UI/Starter/WaveStarterSettings.h"
#include "game/UI/TrashSettings.h"
#include "game/UI/Views/BuyPlotViewBuilder.h"
#include "game/UI/Views/SettingsViewBuilder.h"
#include "game/UI/Views/TutorialViewBuilder.h"

// The sounds the wave banners play as they open; null plays none.
struct WaveBannerSounds {
    const SoundData* waveStart = nullptr;
    const SoundData* waveCompleted = nullptr;
    const SoundData* waveFailed = nullptr;
};

struct GameContent {
    std::filesystem::path directory;
    std::vector<std::string> managerOrder;
    LoadManager::Settings loadManager;
    CameraScaler::Settings cameraScaler;
    BoardLayout board;
    // Read after the board, whose slots the script names.
    OnboardingSettings onboarding;
    EnemySettings enemySettings;
    ViewsLayout views;
    LoadingScreenSettings loadingScreen;
    AudioSettings audio;
    // Loaded before any content that names its sounds.
    SoundLibrary sounds;
    // Loaded before the tower looks, whose barrels name their bullets.
    BulletLibrary bullets;
    DragSettings dragSettings;
    TrashSettings trash;
    SlotSettings slotSettings;
    BuyPlotViewBuilder::Layout buyPlotView;
    SettingsViewBuilder::Layout settingsView;
    TutorialViewBuilder::Layout tutorialView;
    BalanceSettings balance;
    Coins::MoneySettings money;
    // Shared by every pressable button of the game.
    UI::Buttons::ButtonSettings buttons;
    UI::Buttons::BuyTowerButtonLayout buyTowerButton;
    UI::Indicator::IndicatorSettings indicator;
    UI::Starter::WaveStarterSettings starter;
    Systems::Reward::RewardSettings reward;
    TimerSettings timing;
    WaveManager::Settings waveManager;
    WaveBannerSounds waveBannerSounds;
    Powerups::PowerupSettings powerupSettings;
    Powerups::PowerupBalance powerupBalance;
    Drops::DropSettings drops;
    TowerLooks towerLooks;
    TowerSettings towerSettings;
    // The looks' barrels in tier order, one per look of towerLooks; they name `bullets`.
    std::vector<TowerSetup> towerSetups;
    // Bought towers go straight into a slot instead of coming in a box.
    bool skipTowerDrops = false;
    // Every look's tier is made at start instead of on first use.
    bool preloadTowerStats = false;

    static engine::Result<GameContent> Load(const std::filesystem::path& directory);
};
