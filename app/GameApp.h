// One running game as the front ends see it: the runtime with its saved store, the designer data,
// the sprite catalog and the two scenes. The window and the headless runner both drive it by
// calling Step once per frame; only the frame time they pass differs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "game/Scene/GameContent.h"
#include "game/UI/Views/ViewType.h"

class GameApp {
public:
    struct Config {
        std::filesystem::path contentDir;
        std::string saveDir;       // empty: the user's data folder
        bool memoryStore = false;  // keep nothing on disk (tests)
        uint64_t seed = 1;
        bool cheats = false;
        bool echoLog = true;
        // Developer switch: the name of a view to open once the loading screen is gone.
        std::string openView;
        // Developer switch: the tutorial page (from 0) that an opened tutorial view turns to.
        int tutorialPage = 0;
    };

    // Loads the content and opens the saved store; one line when either fails.
    static engine::Result<std::unique_ptr<GameApp>> Create(const Config& config);
    ~GameApp();

    engine::Runtime& Runtime() { return *runtime_; }
    const GameContent& Content() const { return content_; }
    const engine::SpriteCatalog& Sprites() const { return sprites_; }
    const std::filesystem::path& StorePath() const { return storePath_; }

    // Work that the loading bar waits for before the game scene can start (the window rasterises
    // its sprites here). Add before Start.
    void AddLoadStep(std::function<void()> step) { loadSteps_.push_back(std::move(step)); }
    // Asked after each load step whether another fits into the same frame; without one, one
    // step runs per frame. The window keeps stepping while the frame has time left, so pictures
    // read from the disk cache load in a few frames instead of one per frame.
    void SetLoadPacer(std::function<bool()> anotherThisFrame) {
        loadPacer_ = std::move(anotherThisFrame);
    }

    // Builds the loading scene, which loads the game scene in the background.
    void Start();
    void Step(float unscaledDelta) {
        runtime_->Step(unscaledDelta);
        OpenRequestedView();
    }
    bool GameSceneStarted() const { return gameSceneStarted_; }
    // The game scene runs and the loading screen, which covers it and takes every tap, is gone:
    // from this frame on the player's input reaches the game.
    bool LoadingScreenGone() const;

private:
    class GameSceneJob;
    GameApp() = default;
    void OpenRequestedView();

    GameContent content_;
    engine::SpriteCatalog sprites_;
    std::filesystem::path storePath_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::vector<std::function<void()>> loadSteps_;
    std::function<bool()> loadPacer_;
    bool gameSceneStarted_ = false;
    std::optional<ViewType> openView_;
    int tutorialPage_ = 0;
};
