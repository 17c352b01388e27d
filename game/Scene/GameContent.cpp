#include "game/Scene/GameContent.h"

#include "engine/content/ContentReader.h"
#include "game/Scene/SceneBuilder.h"

namespace {

engine::ContentResult<GameContent> Fail(const engine::ContentReader& reader) {
    return engine::ContentResult<GameContent>::Failure(reader.Error());
}

}  // namespace

engine::ContentResult<GameContent> GameContent::Load(const std::filesystem::path& directory) {
    GameContent content;
    content.directory = directory;

    engine::ContentReader game = engine::ContentReader::Open(directory / "scene" / "game.json");
    if (!game.Ok()) {
        return Fail(game);
    }
    engine::ContentObject root = game.Root();
    for (const std::string& name : root.ReadTextArray("managerOrder")) {
        if (!SceneBuilder::KnowsManager(name)) {
            root.Fail("managerOrder", "names an unknown manager \"" + name + "\"");
        }
        content.managerOrder.push_back(name);
    }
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
    if (!game.Ok()) {
        return Fail(game);
    }

    engine::ContentResult<ViewsLayout> views = ViewsLayout::Load(directory);
    if (!views.Ok()) {
        return engine::ContentResult<GameContent>::Failure(views.Error());
    }
    content.views = std::move(views.Value());

    engine::ContentResult<BoardLayout> board =
        BoardLayout::Load(directory / "scene" / "board.json");
    if (!board.Ok()) {
        return engine::ContentResult<GameContent>::Failure(board.Error());
    }
    content.board = std::move(board.Value());

    engine::ContentResult<OnboardingSettings> onboarding = OnboardingSettings::Load(
        directory,
        static_cast<int>(content.board.panelSlots.size() + content.board.groundSlots.size()));
    if (!onboarding.Ok()) {
        return engine::ContentResult<GameContent>::Failure(onboarding.Error());
    }
    content.onboarding = std::move(onboarding.Value());

    engine::ContentReader loading =
        engine::ContentReader::Open(directory / "scene" / "loading.json");
    engine::ContentObject screen = loading.Root().ReadObject("LoadingScreen");
    content.loadingScreen.preloadDelay = screen.ReadFloat("preloadDelay", engine::AtLeast(0.0f));
    content.loadingScreen.postloadDelay = screen.ReadFloat("postloadDelay", engine::AtLeast(0.0f));
    content.loadingScreen.fadeDuration = screen.ReadFloat("fadeDuration", engine::AtLeast(0.0f));
    if (!loading.Ok()) {
        return Fail(loading);
    }

    engine::ContentResult<AudioSettings> audio = AudioSettings::Load(directory);
    if (!audio.Ok()) {
        return engine::ContentResult<GameContent>::Failure(audio.Error());
    }
    content.audio = std::move(audio.Value());
    engine::ContentResult<SoundLibrary> sounds =
        SoundLibrary::Load(directory / "sounds" / "sounds.json");
    if (!sounds.Ok()) {
        return engine::ContentResult<GameContent>::Failure(sounds.Error());
    }
    content.sounds = std::move(sounds.Value());
    engine::ContentResult<BulletLibrary> bullets =
        BulletLibrary::Load(directory / "settings" / "Bullets.json", content.sounds);
    if (!bullets.Ok()) {
        return engine::ContentResult<GameContent>::Failure(bullets.Error());
    }
    content.bullets = std::move(bullets.Value());
    engine::ContentResult<EnemySettings> enemySettings =
        EnemySettings::Load(directory / "settings" / "EnemySettings.json", content.sounds);
    if (!enemySettings.Ok()) {
        return engine::ContentResult<GameContent>::Failure(enemySettings.Error());
    }
    content.enemySettings = std::move(enemySettings.Value());
    engine::ContentResult<Powerups::PowerupSettings> powerupSettings =
        Powerups::PowerupSettings::Load(directory);
    if (!powerupSettings.Ok()) {
        return engine::ContentResult<GameContent>::Failure(powerupSettings.Error());
    }
    content.powerupSettings = powerupSettings.Value();
    engine::ContentResult<Powerups::PowerupBalance> powerupBalance =
        Powerups::PowerupBalance::Load(directory);
    if (!powerupBalance.Ok()) {
        return engine::ContentResult<GameContent>::Failure(powerupBalance.Error());
    }
    content.powerupBalance = std::move(powerupBalance.Value());
    engine::ContentResult<DragSettings> drag = DragSettings::Load(directory, content.sounds);
    if (!drag.Ok()) {
        return engine::ContentResult<GameContent>::Failure(drag.Error());
    }
    content.dragSettings = drag.Value();
    engine::ContentResult<TrashSettings> trash = TrashSettings::Load(directory, content.sounds);
    if (!trash.Ok()) {
        return engine::ContentResult<GameContent>::Failure(trash.Error());
    }
    content.trash = trash.Value();
    engine::ContentResult<SlotSettings> slots = SlotSettings::Load(directory, content.sounds);
    if (!slots.Ok()) {
        return engine::ContentResult<GameContent>::Failure(slots.Error());
    }
    content.slotSettings = slots.Value();
    engine::ContentResult<BuyPlotViewBuilder::Layout> buyPlotView =
        BuyPlotViewBuilder::Layout::Load(directory, content.sounds);
    if (!buyPlotView.Ok()) {
        return engine::ContentResult<GameContent>::Failure(buyPlotView.Error());
    }
    content.buyPlotView = std::move(buyPlotView.Value());

    engine::ContentResult<BalanceSettings> balance = BalanceSettings::Load(directory);
    if (!balance.Ok()) {
        return engine::ContentResult<GameContent>::Failure(balance.Error());
    }
    content.balance = std::move(balance.Value());
    engine::ContentResult<Coins::MoneySettings> money =
        Coins::MoneySettings::Load(directory, content.sounds);
    if (!money.Ok()) {
        return engine::ContentResult<GameContent>::Failure(money.Error());
    }
    content.money = std::move(money.Value());
    engine::ContentResult<UI::Buttons::ButtonSettings> buttons =
        UI::Buttons::ButtonSettings::Load(directory);
    if (!buttons.Ok()) {
        return engine::ContentResult<GameContent>::Failure(buttons.Error());
    }
    content.buttons = std::move(buttons.Value());
    engine::ContentResult<UI::Buttons::BuyTowerButtonLayout> buyTowerButton =
        UI::Buttons::BuyTowerButtonLayout::Load(directory, content.sounds);
    if (!buyTowerButton.Ok()) {
        return engine::ContentResult<GameContent>::Failure(buyTowerButton.Error());
    }
    content.buyTowerButton = std::move(buyTowerButton.Value());
    engine::ContentResult<UI::Indicator::IndicatorSettings> indicator =
        UI::Indicator::IndicatorSettings::Load(directory, content.sounds);
    if (!indicator.Ok()) {
        return engine::ContentResult<GameContent>::Failure(indicator.Error());
    }
    content.indicator = std::move(indicator.Value());
    engine::ContentResult<UI::Starter::WaveStarterSettings> starter =
        UI::Starter::WaveStarterSettings::Load(directory, content.sounds);
    if (!starter.Ok()) {
        return engine::ContentResult<GameContent>::Failure(starter.Error());
    }
    content.starter = std::move(starter.Value());
    engine::ContentResult<Systems::Reward::RewardSettings> reward =
        Systems::Reward::RewardSettings::Load(directory, content.sounds);
    if (!reward.Ok()) {
        return engine::ContentResult<GameContent>::Failure(reward.Error());
    }
    content.reward = std::move(reward.Value());
    engine::ContentResult<TimerSettings> timing = TimerSettings::Load(directory);
    if (!timing.Ok()) {
        return engine::ContentResult<GameContent>::Failure(timing.Error());
    }
    content.timing = std::move(timing.Value());
    engine::ContentResult<Drops::DropSettings> drops =
        Drops::DropSettings::Load(directory / "settings" / "DropSettings.json", content.sounds);
    if (!drops.Ok()) {
        return engine::ContentResult<GameContent>::Failure(drops.Error());
    }
    content.drops = std::move(drops.Value());
    engine::ContentResult<TowerLooks> towerLooks =
        TowerLooks::Load(directory / "settings" / "TowerLooks.json");
    if (!towerLooks.Ok()) {
        return engine::ContentResult<GameContent>::Failure(towerLooks.Error());
    }
    content.towerLooks = std::move(towerLooks.Value());
    engine::ContentResult<TowerSettings> towerSettings =
        TowerSettings::Load(directory / "settings" / "TowerSettings.json");
    if (!towerSettings.Ok()) {
        return engine::ContentResult<GameContent>::Failure(towerSettings.Error());
    }
    content.towerSettings = std::move(towerSettings.Value());
    engine::ContentResult<std::vector<TowerSetup>> towerSetups =
        TowerSetup::LoadAll(directory / "Towers", content.bullets);
    if (!towerSetups.Ok()) {
        return engine::ContentResult<GameContent>::Failure(towerSetups.Error());
    }
    content.towerSetups = std::move(towerSetups.Value());
    // A tier's look and its barrels come from two files that must agree.
    if (std::string error =
            TowerSetup::CheckAgainst(content.towerSetups, content.towerLooks, directory / "Towers");
        !error.empty()) {
        return engine::ContentResult<GameContent>::Failure(error);
    }
    engine::ContentReader waveGame = engine::ContentReader::Open(directory / "scene" / "game.json");
    engine::ContentObject waves = waveGame.Root().ReadObject("WaveManager");
    content.waveManager.enable = waves.ReadBool("enable");
    engine::ContentObject towerManager = waveGame.Root().ReadObject("TowerManager");
    content.skipTowerDrops = towerManager.ReadBool("skipDrops");
    content.preloadTowerStats = towerManager.ReadBool("preloadStats");
    content.waveManager.showWaveScreens = waves.ReadBool("showWaveScreens");
    content.waveBannerSounds.waveStart = content.sounds.Read(waves, "waveStartSound");
    content.waveBannerSounds.waveCompleted = content.sounds.Read(waves, "waveCompletedSound");
    content.waveBannerSounds.waveFailed = content.sounds.Read(waves, "waveFailedSound");
    if (!waveGame.Ok()) {
        return Fail(waveGame);
    }
    return engine::ContentResult<GameContent>::Success(std::move(content));
}
