#include "game/Scene/SceneBuilder.h"

#include <map>

#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/MusicPlayer.h"
#include "game/Bullet/BulletController.h"
#include "game/Bullet/BulletManager.h"
#include "game/Coins/CoinController.h"
#include "game/Coins/MoneyManager.h"
#include "game/Drops/DropController.h"
#include "game/Drops/DropManager.h"
#include "game/Drops/DropVisuals.h"
#include "game/Effects/BoardEffects.h"
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyManager.h"
#include "game/Enemy/EnemyVisuals.h"
#include "game/Powerups/AreaDamageBurst.h"
#include "game/Powerups/PowerupBuilder.h"
#include "game/Powerups/PowerupManager.h"
#include "game/Scene/BoardBuilder.h"
#include "game/Scene/OnboardingBuilder.h"
#include "game/Scene/TestToolsBuilder.h"
#include "game/Scene/ViewsBuilder.h"
#include "game/Slot/SlotManager.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/InputManager.h"
#include "game/Systems/LoadManager.h"
#include "game/Systems/LoadingScreen.h"
#include "game/Systems/Onboarding/OnboardingManager.h"
#include "game/Systems/PathManager.h"
#include "game/Systems/Reward/RewardBuilder.h"
#include "game/Systems/ScriptLoader.h"
#include "game/Systems/WaveManager.h"
#include "game/Tower/TowerBuilder.h"
#include "game/Tower/TowerManager.h"
#include "game/UI/Buttons/BuyTowerButtonBuilder.h"
#include "game/UI/Buttons/BuyTowerButtonWithScaler.h"
#include "game/UI/Indicator/WaveIndicatorBuilder.h"
#include "game/UI/Indicator/WaveIndicatorFeed.h"
#include "game/UI/LocalizedLabel.h"
#include "game/UI/MoneyCounter.h"
#include "game/UI/Starter/WaveStarterBuilder.h"
#include "game/UI/Starter/WaveStarterFeed.h"
#include "game/UI/Trash.h"
#include "game/UI/UIManager.h"
#include "game/UI/Views/BuyPlotView.h"
#include "game/UI/Views/BuyPlotViewBuilder.h"
#include "game/UI/Views/SettingsView.h"
#include "game/UI/Views/SettingsViewBuilder.h"
#include "game/UI/Views/TutorialViewBuilder.h"
#include "game/UI/Views/ViewManager.h"
#include "game/UI/Views/WaveBanner.h"

namespace {

// Colours of the interface, from the art direction.
constexpr engine::Color kPanelColor{0.180f, 0.227f, 0.349f, 1.0f};  // #2E3A59
// Sorting layers above the board's (towers and falling boxes use 0 to 2): the views stand over
// the towers parked in the HUD's panel, and the loading screen over everything.
constexpr int kViewsSortingLayer = 5;
constexpr int kLoadingSortingLayer = 6;
constexpr engine::Color kTextColor{0.957f, 0.945f, 0.910f, 1.0f};  // #F4F1E8

engine::RectTransform& AddRect(engine::SceneObject& object, engine::Vector2 anchor,
                               engine::Vector2 position, engine::Vector2 size) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetSize(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

void StretchOverParent(engine::RectTransform& rect) {
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
}

}  // namespace

void SceneBuilder::BuildLoadingScene() {
    runtime_.SetBuildingScene(LoadingScreen::LoadingSceneIndex);

    engine::SceneObject& cameraObject = runtime_.CreateObject("Loading Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = kPanelColor;
    cameraObject.AddComponent<CameraScaler>(content_.cameraScaler).Apply();

    engine::SceneObject& canvasObject = runtime_.CreateObject("Loading Canvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.worldCamera = &camera;
    // Above everything of the game scene, which starts drawing under it before the fade.
    canvas.sortingLayer = kLoadingSortingLayer;
    canvas.sortingOrder = 1000;
    auto& group = canvasObject.AddComponent<engine::CanvasGroup>();

    engine::SceneObject& backdrop = runtime_.CreateObject("Backdrop", &canvasObject);
    StretchOverParent(backdrop.AddComponent<engine::RectTransform>());
    backdrop.AddComponent<engine::Image>().color = kPanelColor;

    engine::SceneObject& title = runtime_.CreateObject("Title", &canvasObject);
    AddRect(title, {0.5f, 0.5f}, {0.0f, 260.0f}, {900.0f, 200.0f});
    auto& titleText = title.AddComponent<engine::Text>();
    titleText.text = "TIERFALL";
    titleText.fontSize = 150.0f;
    titleText.shadow = true;
    titleText.color = kTextColor;

    engine::SceneObject& frame = runtime_.CreateObject("Loading Bar", &canvasObject);
    AddRect(frame, {0.5f, 0.5f}, {0.0f, -120.0f}, {760.0f, 96.0f});
    auto& frameImage = frame.AddComponent<engine::Image>();
    if (const engine::Sprite* sprite = sprites_.Find("ui/loading_bar_frame")) {
        frameImage.sprite = *sprite;
        frameImage.type = engine::Image::Type::Sliced;
    }

    engine::SceneObject& fill = runtime_.CreateObject("Fill", &frame);
    auto& fillRect = fill.AddComponent<engine::RectTransform>();
    StretchOverParent(fillRect);
    fillRect.SetSizeDelta({-24.0f, -24.0f});
    auto& fillImage = fill.AddComponent<engine::Image>();
    if (const engine::Sprite* sprite = sprites_.Find("ui/loading_bar_fill")) {
        fillImage.sprite = *sprite;
    } else {
        fillImage.color = {1.0f, 0.788f, 0.235f, 1.0f};  // gold #FFC93C
    }
    fillImage.type = engine::Image::Type::Filled;
    fillImage.fillMethod = engine::Image::FillMethod::Horizontal;
    fillImage.SetFillAmount(0.0f);

    engine::SceneObject& label = runtime_.CreateObject("Loading Label", &canvasObject);
    AddRect(label, {0.5f, 0.5f}, {0.0f, -240.0f}, {760.0f, 90.0f});
    auto& labelText = label.AddComponent<engine::Text>();
    labelText.fontSize = 54.0f;
    labelText.shadow = true;
    labelText.color = kTextColor;
    // The language is chosen on the loading screen's first frame; the label follows it.
    label.AddComponent<LocalizedLabel>(labelText, "LOADING");

    canvasObject.AddComponent<LoadingScreen>(&fillImage, &group, content_.loadingScreen);
}

ScriptLoader& SceneBuilder::BuildGameScene() {
    runtime_.SetBuildingScene(LoadingScreen::GameSceneIndex);
    // First, so that the game starts with none of an earlier game's statics and, being deleted
    // first, leaves none behind when the scene goes.
    runtime_.CreateObject("Game Session").AddComponent<GameSession>();

    engine::SceneObject& cameraObject = runtime_.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    engine::Camera::SetMain(&camera);
    cameraObject.AddComponent<CameraScaler>(content_.cameraScaler).Apply();
    // Before the managers, which take the shared drag controller while they initialize.
    runtime_.CreateObject("InputManager")
        .AddComponent<InputManager>(&camera, content_.dragSettings);

    engine::SceneObject& board = runtime_.CreateObject("Board");
    if (const engine::Sprite* sprite = sprites_.Find("board/grass")) {
        auto& background = board.AddComponent<engine::SpriteRenderer>();
        background.sprite = *sprite;
        background.sortingOrder = -100;
        background.still = true;
    }

    // The interface of the game: the HUD, then the views above it.
    engine::SceneObject& canvasObject = runtime_.CreateObject("Game Canvas");
    auto& gameCanvas = canvasObject.AddComponent<engine::Canvas>();
    gameCanvas.worldCamera = &camera;
    // Above everything that walks the board (enemies sort by height up to about 200), below the
    // coins that fly into the HUD (500).
    gameCanvas.sortingOrder = 300;
    runtime_.CreateObject("HUD", &canvasObject).AddComponent<engine::RectTransform>();
    runtime_.CreateObject("Views", &canvasObject).AddComponent<engine::RectTransform>();
    for (const char* name : {"HUD", "Views"}) {
        StretchOverParent(*canvasObject.Find(name)->GetComponent<engine::RectTransform>());
    }
    auto& viewsCanvas = canvasObject.Find("Views")->AddComponent<engine::Canvas>();
    viewsCanvas.worldCamera = &camera;
    viewsCanvas.overrideSorting = true;
    viewsCanvas.sortingLayer = kViewsSortingLayer;
    BoardBuilder(content_.board, sprites_, &content_.slotSettings)
        .Build(board, *canvasObject.Find("HUD"));
    if (engine::SceneObject* moneyPanel = canvasObject.Find("Money Counter")) {
        UI::MoneyCounter::Create(*moneyPanel, content_.money, sprites_);
    }
    // The timed reward below the money counter; hidden until its wave.
    engine::SceneObject* topHud = canvasObject.Find(BoardBuilder::kTopHudName);
    Systems::Reward::RewardBuilder(content_.reward, content_.buttons, sprites_)
        .Build(topHud != nullptr ? *topHud : *canvasObject.Find("HUD"),
               Systems::Reward::RewardBuilder::FeedFromManagers());
    // The wave indicator in the top band's wave frame, and the wave starter over the playfield.
    if (engine::SceneObject* waveFrame = canvasObject.Find("Wave Indicator")) {
        UI::Indicator::WaveIndicatorBuilder(content_.indicator, content_.timing, sprites_)
            .Build(*waveFrame, UI::Indicator::WaveIndicatorFeed::FromWaveManager());
    }
    UI::Starter::WaveStarterBuilder(content_.starter, content_.timing, sprites_)
        .Build(*canvasObject.Find("HUD"), UI::Starter::WaveStarterFeed::FromWaveManager());
    ViewsBuilder(runtime_, sprites_, content_.views).Build(canvasObject);
    // The panel's buy picture becomes the buy-tower button, which explains a refused press with
    // the HUD popup.
    engine::SceneObject* buyButton = canvasObject.Find("Buy Button");
    if (Popup* hudPopup = ViewsBuilder::FindPopup(canvasObject); buyButton != nullptr && hudPopup) {
        UI::Buttons::BuyTowerButtonBuilder(content_.buyTowerButton, content_.buttons, sprites_)
            .Build(*buyButton, *hudPopup);
    }
    if (BuyPlotView* buyPlot = BuyPlotViewBuilder::FindView(canvasObject)) {
        BuyPlotViewBuilder(content_.buyPlotView, content_.buttons, sprites_).Build(*buyPlot);
    }
    // The settings view's volume rows, language row and buttons, and the HUD's gear that opens
    // it.
    const SettingsViewBuilder settingsView(content_.settingsView, content_.buttons, sprites_);
    if (SettingsView* settings = SettingsViewBuilder::FindView(canvasObject)) {
        settingsView.Build(*settings, runtime_.Audio().Mixer());
    }
    if (engine::SceneObject* gear = canvasObject.Find("Settings Button")) {
        settingsView.BuildSettingsButton(*gear);
    }
    if (TutorialView* tutorial = TutorialViewBuilder::FindView(canvasObject)) {
        TutorialViewBuilder(content_.tutorialView, content_.buttons, sprites_).Build(*tutorial);
    }
    // The panel's bin picture becomes the bin that towers are thrown into; the UIManager
    // initializes it, the onboarding switches it on and off.
    if (engine::SceneObject* bin = canvasObject.Find("Bin")) {
        if (auto* image = bin->GetComponent<engine::Image>()) {
            bin->AddComponent<Trash>(*image, content_.trash);
        }
    }
    // The onboarding's overlay over the HUD, under the views.
    OnboardingBuilder(content_.onboarding, sprites_).Build(canvasObject, board);

    // The flashes, smoke and dust that answer merges, the bin and landing boxes.
    runtime_.CreateObject("Board Effects")
        .AddComponent<BoardEffects>(
            BoardEffects::Sprites{.flash = sprites_.Find("effects/flash"),
                                  .ring = sprites_.Find("powerups/area_ring"),
                                  .puff = sprites_.Find("effects/puff"),
                                  .dust = sprites_.Find("effects/dust")})
        .Build();

    // Music starts with the game scene, under the loading screen's fade-out.
    MusicPlayer::Create(runtime_.CreateObject("Music"), content_.audio.music);

    engine::SceneObject& systems = runtime_.CreateObject("Systems");
    std::vector<Manager*> order;
    for (const std::string& name : content_.managerOrder) {
        order.push_back(&AddManagerTo(systems, name));
    }
    auto& loader = runtime_.CreateObject("ScriptLoader").AddComponent<ScriptLoader>(order);
    loader.InitializeManagers();
    return loader;
}

// Every manager the game scene can build, by the name managerOrder gives it. A factory adds the
// manager to its object, wired to the content and to the scene objects built before it.
const std::map<std::string, SceneBuilder::ManagerFactory, std::less<>>& SceneBuilder::Factories() {
    static const std::map<std::string, ManagerFactory, std::less<>> factories = {
        {"ViewManager",
         [](SceneBuilder& builder, engine::SceneObject& object) -> Manager& {
             engine::SceneObject* canvas = builder.runtime_.FindObject("Game Canvas");
             return object.AddComponent<ViewManager>(
                 canvas != nullptr ? ViewsBuilder::FindViewsParent(*canvas) : nullptr,
                 builder.content_.views.closeAllViewsOnStart);
         }},
        {"UIManager",
         [](SceneBuilder& builder, engine::SceneObject& object) -> Manager& {
             engine::SceneObject* canvas = builder.runtime_.FindObject("Game Canvas");
             auto& ui = object.AddComponent<UIManager>(
                 canvas != nullptr ? ViewsBuilder::FindPopup(*canvas) : nullptr);
             if (canvas != nullptr) {
                 ui.SetBuyTowerButton(UI::Buttons::BuyTowerButtonBuilder::Find(*canvas));
                 ui.SetRewardController(Systems::Reward::RewardBuilder::Find(*canvas));
                 ui.SetSettingsButton(SettingsViewBuilder::FindSettingsButton(*canvas));
                 if (SettingsView* settings = SettingsViewBuilder::FindView(*canvas)) {
                     ui.SetSoundSettings(settings->GetParts().soundSettings);
                 }
                 if (engine::SceneObject* hud = canvas->Find("HUD")) {
                     ui.SetTestComponents(
                         TestToolsBuilder(builder.content_.views, builder.content_.buttons)
                             .Build(*hud));
                 }
             }
             if (engine::SceneObject* bin = canvas != nullptr ? canvas->Find("Bin") : nullptr) {
                 ui.SetTrash(bin->GetComponent<Trash>());
             }
             return ui;
         }},
        {"OnboardingManager",
         [](SceneBuilder& builder, engine::SceneObject& object) -> Manager& {
             engine::SceneObject* canvas = builder.runtime_.FindObject("Game Canvas");
             engine::SceneObject* board = builder.runtime_.FindObject("Board");
             const OnboardingScriptSettings& script = builder.content_.onboarding.script;
             // The game canvas and the board are built before every manager.
             return object.AddComponent<OnboardingManager>(
                 script, OnboardingBuilder::FindParts(*canvas, *board, script));
         }},
        {"LoadManager",
         [](SceneBuilder& builder, engine::SceneObject& object) -> Manager& {
             return object.AddComponent<LoadManager>(builder.content_.loadManager);
         }},
        {"PathManager",
         [](SceneBuilder& builder, engine::SceneObject& object) -> Manager& {
             engine::SceneObject* board = builder.runtime_.FindObject("Board");
             return object.AddComponent<PathManager>(
                 board != nullptr ? BoardBuilder::FindPathSetup(*board) : PathManager::Setup{});
         }},
        {"AudioManager",
         [](SceneBuilder& builder, engine::SceneObject& object) -> Manager& {
             return object.AddComponent<AudioManager>(builder.content_.audio);
         }},
        {"EnemyManager",
         [](SceneBuilder& builder, engine::SceneObject& object) -> Manager& {
             const GameContent& content = builder.content_;
             // Without its looks the game still plays: killed enemies then leave at once.
             auto visuals = EnemyVisuals::Load(content.directory, builder.sprites_);
             if (!visuals.Ok()) {
                 builder.runtime_.GetLog().Error(visuals.Error());
             }
             return object.AddComponent<EnemyManager>(
                 content.enemySettings, content.balance, content.powerupSettings, content.sounds,
                 [&content, look = visuals.Ok() ? visuals.Value() : nullptr](
                     engine::SceneObject& parent) -> EnemyController& {
                     EnemyController& enemy =
                         EnemyController::CreateFromTemplate(parent, content.enemySettings);
                     if (look != nullptr) {
                         look->Dress(enemy);
                     }
                     return enemy;
                 });
         }},
        {"WaveManager",
         [](SceneBuilder& builder, engine::SceneObject& object) -> Manager& {
             const GameContent& content = builder.content_;
             auto& waves = object.AddComponent<WaveManager>(content.waveManager, content.balance,
                                                            content.timing);
             // The banners wait on the loop's timing, whose waits it builds as it initializes.
             engine::SceneObject* canvas = builder.runtime_.FindObject("Game Canvas");
             std::vector<WaveBanner*> banners;
             if (canvas != nullptr) {
                 canvas->GetComponentsInChildren(banners, true);
             }
             const WaveBannerSounds& sounds = content.waveBannerSounds;
             for (WaveBanner* banner : banners) {
                 const ViewType type = banner->Type();
                 banner->Configure(waves.Timing(), type == ViewType::WaveStart ? sounds.waveStart
                                                   : type == ViewType::WaveCompleted
                                                       ? sounds.waveCompleted
                                                       : sounds.waveFailed);
             }
             return waves;
         }},
        {"BulletManager",
         [](SceneBuilder& builder, engine::SceneObject& object) -> Manager& {
             // Bullets fly in world positions: under a root object at the origin their scale
             // stays as given and each world move goes through one parent only.
             engine::SceneObject& parent = builder.runtime_.CreateObject("Bullets");
             const engine::SpriteCatalog& sprites = builder.sprites_;
             return object.AddComponent<BulletManager>(
                 [&sprites, &powerups = builder.content_.powerupSettings](
                     engine::SceneObject& bulletParent) -> BulletController& {
                     return BulletController::CreateFromTemplate(bulletParent, sprites, &powerups);
                 },
                 parent, builder.content_.bullets.PoolSize());
         }},
        {"TowerManager",
         [](SceneBuilder& builder, engine::SceneObject& object) -> Manager& {
             const GameContent& content = builder.content_;
             // Towers take world positions; a parent at the origin keeps them where placed.
             engine::SceneObject& parent = builder.runtime_.CreateObject("Towers", &object);
             const TowerBuilder towers(content.towerLooks, builder.sprites_, content.towerSettings,
                                       content.enemySettings.detectLayer);
             return object.AddComponent<TowerManager>(
                 towers.Template(), parent, content.towerSetups, towers.Pictures(),
                 content.towerSettings, content.balance, content.skipTowerDrops,
                 content.preloadTowerStats);
         }},
        {"SlotManager",
         [](SceneBuilder& builder, engine::SceneObject& object) -> Manager& {
             const GameContent& content = builder.content_;
             engine::SceneObject* board = builder.runtime_.FindObject("Board");
             engine::SceneObject* canvas = builder.runtime_.FindObject("Game Canvas");
             engine::SceneObject* ground =
                 board != nullptr ? BoardBuilder::FindGroundSlots(*board) : nullptr;
             engine::SceneObject* panel =
                 canvas != nullptr ? BoardBuilder::FindPanelSlots(*canvas) : nullptr;
             // Without a board the manager looks for slots under its own object and finds none.
             return object.AddComponent<SlotManager>(
                 ground != nullptr ? *ground : object, panel != nullptr ? *panel : object,
                 content.balance, content.slotSettings, content.board.unlockSequence,
                 content.slotSettings.unlockAllSlots);
         }},
        {"PowerupManager",
         [](SceneBuilder& builder, engine::SceneObject& object) -> Manager& {
             const GameContent& content = builder.content_;
             // Powerups take world positions; a parent at the origin keeps them where placed.
             engine::SceneObject& parent = builder.runtime_.CreateObject("Powerups", &object);
             const Powerups::PowerupBuilder powerups(content.powerupSettings, builder.sprites_);
             // The rings of area hits, drawn over the board.
             builder.runtime_.CreateObject("Area Bursts")
                 .AddComponent<Powerups::AreaDamageBurst>(
                     builder.sprites_.Find(content.powerupSettings.areaRing),
                     content.powerupSettings.areaDamageColor)
                 .Build();
             return object.AddComponent<Powerups::PowerupManager>(
                 powerups.Template(), parent, content.powerupBalance, content.powerupSettings);
         }},
        {"DropManager",
         [](SceneBuilder& builder, engine::SceneObject& object) -> Manager& {
             const GameContent& content = builder.content_;
             // Without their looks the boxes still fall and open, unseen.
             auto visuals =
                 Drops::DropVisuals::Load(content.directory, builder.sprites_, content.drops);
             if (!visuals.Ok()) {
                 builder.runtime_.GetLog().Error(visuals.Error());
             }
             engine::SceneObject* canvas = builder.runtime_.FindObject("Game Canvas");
             return object.AddComponent<Drops::DropManager>(
                 [look = visuals.Ok() ? visuals.Value() : nullptr](engine::SceneObject& parent,
                                                                   int) -> Drops::DropController& {
                     return Drops::DropVisuals::Build(parent, look.get());
                 },
                 object, canvas != nullptr ? ViewsBuilder::FindPopup(*canvas) : nullptr,
                 content.drops);
         }},
        {"MoneyManager",
         [](SceneBuilder& builder, engine::SceneObject& object) -> Manager& {
             engine::SceneObject* canvas = builder.runtime_.FindObject("Game Canvas");
             engine::Transform* icon =
                 canvas != nullptr ? UI::MoneyCounter::FindIcon(*canvas) : nullptr;
             const GameContent& content = builder.content_;
             const engine::SpriteCatalog& sprites = builder.sprites_;
             // Without a HUD the coins land on the manager itself.
             return object.AddComponent<Coins::MoneyManager>(
                 content.money, content.balance, icon != nullptr ? *icon : object.GetTransform(),
                 [&content, &sprites](engine::SceneObject& parent) -> Coins::CoinController& {
                     return Coins::CoinController::CreateFromTemplate(parent, content.money,
                                                                      sprites);
                 });
         }},
    };
    return factories;
}

bool SceneBuilder::KnowsManager(std::string_view name) {
    return Factories().contains(name);
}

Manager& SceneBuilder::AddManagerTo(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& object = runtime_.CreateObject(name, &parent);
    // Content loading has refused names that KnowsManager does not accept.
    return Factories().find(name)->second(*this, object);
}
