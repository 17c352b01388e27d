// Every piece of designer data the game reads at start, loaded from the content folder in one
// pass so that a bad file stops start-up with one clear line before anything runs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Audio/AudioSettings.h"
#include "Audio/SoundLibrary.h"
#include "Board/SlotSettings.h"
#include "Bullets/BulletLibrary.h"
#include "Coins/MoneySettings.h"
#include "Drops/DropSettings.h"
#include "Enemy/EnemySettings.h"
#include "Powerups/PowerupSettings.h"
#include "Systems/BalanceSettings.h"
#include "Systems/BoardLayout.h"
#include "Systems/Dragging/DragSettings.h"
#include "Systems/LoadManager.h"
#include "Systems/TimerSettings.h"
#include "Systems/WaveManager.h"
#include "Tools/CameraScaler.h"
#include "Tower/TowerLooks.h"
#include "Tower/TowerSettings.h"
#include "Tower/TowerSetup.h"
#include "UI/Buttons/ButtonSettings.h"
#include "UI/Buttons/BuyTowerButtonLayout.h"
#include "UI/Indicator/IndicatorSettings.h"
#include "UI/Starter/WaveStarterSettings.h"
#include "UI/TrashSettings.h"
#include "UI/Views/BuyPlotViewBuilder.h"
#include "UI/Views/ViewsLayout.h"
#include "engine/content/ContentResult.h"

struct LoadingScreenSettings {
    float preloadDelay = 0.0f;
    float postloadDelay = 0.0f;
    float fadeDuration = 0.0f;
};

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
    BalanceSettings balance;
    Coins::MoneySettings money;
    // Shared by every pressable button of the game.
    UI::Buttons::ButtonSettings buttons;
    UI::Buttons::BuyTowerButtonLayout buyTowerButton;
    UI::Indicator::IndicatorSettings indicator;
    UI::Starter::WaveStarterSettings starter;
    TimerSettings timing;
    WaveManager::Settings waveManager;
    WaveBannerSounds waveBannerSounds;
    Powerups::PowerupSettings powerupSettings;
    Drops::DropSettings drops;
    TowerLooks towerLooks;
    TowerSettings towerSettings;
    // The looks' barrels in tier order, one per look of towerLooks; they name `bullets`.
    std::vector<TowerSetup> towerSetups;
    // Bought towers go straight into a slot instead of coming in a box.
    bool skipTowerDrops = false;
    // Every look's tier is made at start instead of on first use.
    bool preloadTowerStats = false;

    static engine::ContentResult<GameContent> Load(const std::filesystem::path& directory);
};
