/*
 * Loads the whole content directory into one GameContent, stopping at the first part that fails
 * and returning its error. The order matters where one part feeds another: the board's slot count
 * goes to the onboarding settings, the sound library to the many loaders that take it, and the
 * bullets to the tower setups. Scene files read here directly go through a ContentReader, which
 * gathers problems over several reads and is checked after them. The scene's game.json is read in
 * two passes, the second after the sounds are loaded.
 */
#include "game/Scene/GameContent.h"

#include "engine/content/ContentReader.h"
#include "game/Scene/SceneBuilder.h"

// The content is built in a local object, so a failure at any point leaves the caller with an
// error and no half-filled content.
engine::Result<GameContent> GameContent::Load(const std::filesystem::path& directory) {
    GameContent content;
    content.directory = directory;

    engine::ContentReader game = engine::ContentReader::Open(directory / "scene" / "game.json");
    // Checked before the root is used, so a file that could not be opened is reported as such and
    // not as a list of missing fields.
    RETURN_IF_FAILED(game);
    engine::ContentObject root = game.Root();
    for (const std::string& name : root.ReadTextArray("managerOrder")) {
        // An unknown name is noted and still added to the list; the check after the camera
        // settings returns before the list can be used.
        if (!SceneBuilder::KnowsManager(name)) {
            root.Fail("managerOrder", "names an unknown manager \"" + name + "\"");
        }
        content.managerOrder.push_back(name);
    }
    // The test for an empty list has to come first, since front() on an empty vector is undefined.
    if (!content.managerOrder.empty() && content.managerOrder.front() != "LoadManager") {
        // Its reset of saved data must come before any manager reads them.
        root.Fail("managerOrder", "must start with \"LoadManager\"");
    }
    engine::ContentObject load = root.ReadObject("LoadManager");
    content.loadManager.resetDataOnStart = load.ReadBool("resetDataOnStart");
    content.loadManager.resetDataOnNewBuild = load.ReadBool("resetDataOnNewBuild");
    content.loadManager.cheatsEnabled = load.ReadBool("cheatsEnabled");
    content.loadManager.buildCode = load.ReadInt("buildCode");
    engine::ContentObject camera = root.ReadObject("CameraScaler");
    content.cameraScaler.referenceSize = camera.ReadFloat("referenceSize", engine::AtLeast(0.01f));
    content.cameraScaler.minConstraint = camera.ReadFloat("minConstraint", engine::AtLeast(0.0f));
    // Covers the manager order and both objects read above, before any other file is loaded.
    RETURN_IF_FAILED(game);

    ASSIGN_OR_RETURN(content.views, ViewsLayout::Load(directory));

    ASSIGN_OR_RETURN(content.board, BoardLayout::Load(directory / "scene" / "board.json"));

    // Must follow the board, because the loader is given the number of panel and ground slots
    // together: 5 panel slots and 8 ground slots would pass 13.
    ASSIGN_OR_RETURN(
        content.onboarding,
        OnboardingSettings::Load(directory, static_cast<int>(content.board.panelSlots.size() +
                                                             content.board.groundSlots.size())));

    engine::ContentReader loading =
        engine::ContentReader::Open(directory / "scene" / "loading.json");
    engine::ContentObject screen = loading.Root().ReadObject("LoadingScreen");
    // The three times may be zero but not negative. Their failures are picked up by the one check
    // after them.
    content.loadingScreen.preloadDelay = screen.ReadFloat("preloadDelay", engine::AtLeast(0.0f));
    content.loadingScreen.postloadDelay = screen.ReadFloat("postloadDelay", engine::AtLeast(0.0f));
    content.loadingScreen.fadeDuration = screen.ReadFloat("fadeDuration", engine::AtLeast(0.0f));
    RETURN_IF_FAILED(loading);

    ASSIGN_OR_RETURN(content.audio, AudioSettings::Load(directory));
    // Has to stay ahead of the loaders below that take content.sounds; moved after them, they
    // would be handed an empty library.
    ASSIGN_OR_RETURN(content.sounds, SoundLibrary::Load(directory / "sounds" / "sounds.json"));
    ASSIGN_OR_RETURN(content.bullets,
                     BulletLibrary::Load(directory / "settings" / "Bullets.json", content.sounds));
    ASSIGN_OR_RETURN(
        content.enemySettings,
        EnemySettings::Load(directory / "settings" / "EnemySettings.json", content.sounds));
    ASSIGN_OR_RETURN(content.powerupSettings, Powerups::PowerupSettings::Load(directory));
    ASSIGN_OR_RETURN(content.powerupBalance, Powerups::PowerupBalance::Load(directory));
    ASSIGN_OR_RETURN(content.dragSettings, DragSettings::Load(directory, content.sounds));
    ASSIGN_OR_RETURN(content.trash, TrashSettings::Load(directory, content.sounds));
    ASSIGN_OR_RETURN(content.slotSettings, SlotSettings::Load(directory, content.sounds));
    ASSIGN_OR_RETURN(content.buyPlotView,
                     BuyPlotViewBuilder::Layout::Load(directory, content.sounds));
    ASSIGN_OR_RETURN(content.settingsView,
                     SettingsViewBuilder::Layout::Load(directory, content.sounds));
    ASSIGN_OR_RETURN(content.tutorialView,
                     TutorialViewBuilder::Layout::Load(directory, content.sounds));

    ASSIGN_OR_RETURN(content.balance, BalanceSettings::Load(directory));
    ASSIGN_OR_RETURN(content.money, Coins::MoneySettings::Load(directory, content.sounds));
    ASSIGN_OR_RETURN(content.buttons, UI::Buttons::ButtonSettings::Load(directory));
    ASSIGN_OR_RETURN(content.buyTowerButton,
                     UI::Buttons::BuyTowerButtonLayout::Load(directory, content.sounds));
    ASSIGN_OR_RETURN(content.indicator,
                     UI::Indicator::IndicatorSettings::Load(directory, content.sounds));
    ASSIGN_OR_RETURN(content.starter,
                     UI::Starter::WaveStarterSettings::Load(directory, content.sounds));
    ASSIGN_OR_RETURN(content.reward,
                     Systems::Reward::RewardSettings::Load(directory, content.sounds));
    ASSIGN_OR_RETURN(content.timing, TimerSettings::Load(directory));
    ASSIGN_OR_RETURN(
        content.drops,
        Drops::DropSettings::Load(directory / "settings" / "DropSettings.json", content.sounds));
    ASSIGN_OR_RETURN(content.towerLooks,
                     TowerLooks::Load(directory / "settings" / "TowerLooks.json"));
    ASSIGN_OR_RETURN(content.towerSettings,
                     TowerSettings::Load(directory / "settings" / "TowerSettings.json"));
    // Takes the bullets loaded above, so it cannot move ahead of them.
    ASSIGN_OR_RETURN(content.towerSetups,
                     TowerSetup::LoadAll(directory / "Towers", content.bullets));
    // A tier's look and its barrels come from two files that must agree.
    if (std::string error =
            TowerSetup::CheckAgainst(content.towerSetups, content.towerLooks, directory / "Towers");
        !error.empty()) {
        // An empty string means that the two agree. The message lives only as long as this if
        // statement, so it can be moved into the result.
        return engine::Fail(std::move(error));
    }
    // The same file as at the start, opened again here because the wave banner's sounds are looked
    // up in content.sounds, which was not yet loaded during the first pass.
    engine::ContentReader waveGame = engine::ContentReader::Open(directory / "scene" / "game.json");
    engine::ContentObject waves = waveGame.Root().ReadObject("WaveManager");
    content.waveManager.enable = waves.ReadBool("enable");
    engine::ContentObject towerManager = waveGame.Root().ReadObject("TowerManager");
    content.skipTowerDrops = towerManager.ReadBool("skipDrops");
    content.preloadTowerStats = towerManager.ReadBool("preloadStats");
    content.waveManager.showWaveScreens = waves.ReadBool("showWaveScreens");
    // The library is given the object and the field name, so it does the reading of the field
    // itself.
    content.waveBannerSounds.waveStart = content.sounds.Read(waves, "waveStartSound");
    content.waveBannerSounds.waveCompleted = content.sounds.Read(waves, "waveCompletedSound");
    content.waveBannerSounds.waveFailed = content.sounds.Read(waves, "waveFailedSound");
    // Covers the WaveManager and TowerManager fields together; it must stay ahead of the success
    // below, which would otherwise hand out content with unread values.
    RETURN_IF_FAILED(waveGame);
    return engine::Result<GameContent>::Success(std::move(content));
}
