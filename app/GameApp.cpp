#include "app/GameApp.h"

#include <cstdlib>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/SaveLocation.h"
#include "engine/storage/SqliteStore.h"
#include "engine/text/Localization.h"
#include "game/Drops/DropVisuals.h"
#include "game/Enemy/EnemyVisuals.h"
#include "game/Scene/SceneBuilder.h"
#include "game/Systems/LoadingScreen.h"
#include "game/UI/Tutorial/PageSwiper.h"
#include "game/UI/Views/TutorialView.h"
#include "game/UI/Views/ViewManager.h"

// Loads the game scene a slice per frame: the front end's steps (sprites), then the scene's
// objects when activation is allowed.
class GameApp::GameSceneJob : public engine::SceneLoadJob {
public:
    explicit GameSceneJob(GameApp& app) : app_(app) {}

    float Step() override {
        const size_t total = app_.loadSteps_.size();
        while (next_ < total) {
            app_.loadSteps_[next_++]();
            if (!app_.loadPacer_ || !app_.loadPacer_()) {
                break;
            }
        }
        return total == 0 ? 1.0f : static_cast<float>(next_) / static_cast<float>(total);
    }

    void Activate() override {
        SceneBuilder(*app_.runtime_, app_.content_, app_.sprites_).BuildGameScene();
        app_.gameSceneStarted_ = true;
    }

private:
    GameApp& app_;
    size_t next_ = 0;
};

engine::Result<std::unique_ptr<GameApp>> GameApp::Create(const Config& config) {
    std::unique_ptr<GameApp> app(new GameApp());
    ASSIGN_OR_RETURN(app->content_, GameContent::Load(config.contentDir));
    if (!config.openView.empty()) {
        app->openView_ = ViewTypeFromName(config.openView);
        if (!app->openView_) {
            return engine::Fail(
                "unknown view \"" + config.openView +
                "\" (Settings, BuyPlot, WaveStart, WaveCompleted, WaveFailed, Tutorial)");
        }
    }
    app->tutorialPage_ = config.tutorialPage;
    if (config.cheats) {
        app->content_.loadManager.cheatsEnabled = true;
    }
    std::string error;
    if (!app->sprites_.LoadFolder((config.contentDir / "sprites").string(), &error)) {
        return engine::Fail(error);
    }
    // The scene plays on without the enemies' and the boxes' looks when they cannot be made, but
    // the game refuses to start over looks whose files are wrong: a designer's number out of its
    // range stops here with its one line, as every other content file does.
    RETURN_IF_FAILED(EnemyVisuals::Load(config.contentDir, app->sprites_));
    RETURN_IF_FAILED(
        Drops::DropVisuals::Load(config.contentDir, app->sprites_, app->content_.drops));

    engine::RuntimeOptions options;
    std::string openNotice;
    options.seed = config.seed;
    options.echoLog = config.echoLog;
    if (!config.memoryStore) {
        app->storePath_ = engine::SaveLocation::PrepareFile(config.saveDir, error);
        if (app->storePath_.empty()) {
            return engine::Fail(error);
        }
        auto store = engine::SqliteStore::Open(app->storePath_.string(), error);
        if (!store) {
            return engine::Fail(error);
        }
        openNotice = store->OpenNotice();
        options.store = std::move(store);
    }
    app->runtime_ = std::make_unique<engine::Runtime>(std::move(options));
    if (!openNotice.empty()) {
        // The player hears it here in one line, and the window shows it on screen.
        app->runtime_->GetLog().Error(app->storePath_.string() + ": " + openNotice);
    }
    const auto terms = config.contentDir / "localization" / "terms.csv";
    if (!app->runtime_->Texts().Load(terms, error)) {
        return engine::Fail(error);
    }
    error = app->runtime_->Audio().LoadContent(config.contentDir / "sounds" / "sounds.json");
    if (!error.empty()) {
        return engine::Fail(error);
    }
    return engine::Result<std::unique_ptr<GameApp>>::Success(std::move(app));
}

GameApp::~GameApp() = default;

bool GameApp::LoadingScreenGone() const {
    if (!gameSceneStarted_) {
        return false;
    }
    for (const engine::SceneObject* root : runtime_->RootObjects()) {
        if (root->SceneIndex() == LoadingScreen::LoadingSceneIndex) {
            return false;
        }
    }
    return true;
}

void GameApp::OpenRequestedView() {
    // The loading screen draws over everything until it is gone, and its fade runs on game time,
    // which a pausing view would stop.
    if (!openView_ || !LoadingScreenGone()) {
        return;
    }
    if (ViewManager* views = ViewManager::Instance()) {
        views->Open(*openView_);
        auto* tutorial = dynamic_cast<TutorialView*>(views->GetView(ViewType::Tutorial));
        if (*openView_ == ViewType::Tutorial && tutorial != nullptr && tutorial->Swiper()) {
            // The arrows' own steps, so the row snaps to the page as a player would see it.
            for (int page = 0; page < tutorialPage_; ++page) {
                tutorial->Swiper()->SwipeRight();
            }
        }
    }
    openView_.reset();
}

void GameApp::Start() {
    engine::Runtime& runtime = *runtime_;
    runtime.Scenes().Register(LoadingScreen::GameSceneIndex,
                              [this] { return std::make_unique<GameSceneJob>(*this); });
    SceneBuilder(runtime, content_, sprites_).BuildLoadingScene();
}
