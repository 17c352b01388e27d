// The real game scene from the shipped content and art for onboarding tests, played through the
// event system as a finger would, on a save file that outlives the game so a test can close it
// and start again. The store starts as a test gives it (empty for a first play).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/SqliteStore.h"
#include "game/Drops/DropController.h"
#include "game/Drops/DropManager.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SceneBuilder.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Systems/Onboarding/OnboardingManager.h"
#include "game/Systems/Onboarding/OnboardingPointer.h"
#include "game/Systems/Onboarding/OnboardingSpotlight.h"
#include "game/Systems/Onboarding/TutorialText.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerManager.h"
#include "game/UI/Buttons/BuyTowerButton.h"
#include "game/UI/Buttons/PressableButton.h"
#include "game/UI/Starter/WaveStarter.h"

// Owns everything one play needs. The constructor opens the save file, hands the store to the
// runtime, seeds it, loads the art and builds the scene, but runs no frame, so tests step before
// they look for results. Several accessors go through the game's static instances, so keep just
// one game alive at a time.
class OnboardingGame {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Gives each caller its own content, which a test can alter before passing it to the
    // constructor.
    static GameContent LoadContent() {
        auto loaded = GameContent::Load(TIERFALL_CONTENT_DIR);
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        return std::move(loaded.Value());
    }

    OnboardingGame(GameContent content, const std::filesystem::path& saveFile,
                   const std::function<void(engine::PreferenceStore&)>& saved = {})
        : content_(std::move(content)) {
        std::string error;
        std::unique_ptr<engine::PreferenceStore> store =
            engine::SqliteStore::Open(saveFile.string(), error);
        EXPECT_NE(store, nullptr) << error;
        runtime_ = std::make_unique<engine::Runtime>(
            engine::RuntimeOptions{.echoLog = false, .store = std::move(store)});
        // Seeding comes before the scene is built, so the game finds the keys as if an earlier
        // play had left them. EndFrame() is called by hand because no frame has run yet.
        if (saved) {
            saved(runtime_->Prefs());
            runtime_->Prefs().EndFrame();
        }
        EXPECT_TRUE(sprites_.LoadFolder(std::string(TIERFALL_CONTENT_DIR) + "/sprites", &error))
            << error;
        driver_ = std::make_unique<engine::InputDriver>(runtime_->Input());
        SceneBuilder(*runtime_, content_, sprites_).BuildGameScene();
    }

    engine::Runtime& Runtime() { return *runtime_; }
    engine::PreferenceStore& Prefs() { return runtime_->Prefs(); }
    OnboardingManager& Onboarding() { return *OnboardingManager::Instance(); }
    const OnboardingManager::Parts& Parts() { return Onboarding().GetParts(); }
    OnboardingPointer& Pointer() { return *Parts().pointer; }
    TutorialText& Text(OnboardingSettings::TextIndex index) {
        return *Parts().texts[static_cast<size_t>(index)];
    }
    UI::Buttons::BuyTowerButton& BuyButton() { return *Parts().buyTowerButton; }
    TowerManager& Towers() { return *TowerManager::Instance(); }
    Drops::DropManager& Drops() { return *Drops::DropManager::Instance(); }
    SlotController& Slot(int id) { return *SlotManager::Instance()->GetController(id); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            runtime_->Step(kFrame);
        }
    }
    // Tests the condition before each frame, so one that already holds costs no frame, and once
    // more at the end, so one met on the last frame counts. `done` is called many times and should
    // change nothing. Ten seconds are about 600 frames.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0.0f; t < seconds && !done(); t += kFrame) {
            runtime_->Step(kFrame);
        }
        return done();
    }
    // At or past the step counts, so a script that has moved on does not time out.
    bool StepUntilStep(int step, float seconds = 30.0f) {
        return StepUntil([&] { return Onboarding().MainStep() >= step; }, seconds);
    }
    bool StepUntilGesture(OnboardingPointer::Gesture gesture, float seconds = 10.0f) {
        return StepUntil([&] { return Pointer().CurrentGesture() == gesture; }, seconds);
    }

    void Tap(engine::Vector2 world) {
        driver_->PointerDownWorld(world);
        // The press gets a frame of its own before the release; two more let the scene react to
        // the tap.
        Step();
        driver_->PointerUpWorld(world);
        Step(2);
    }
    void TapBuyButton() { Tap(BuyButton().GetTransform().Position().XY()); }
    void TapBox(const Drops::DropController& drop) {
        Tap(drop.GetParts().itemPoint->Position().XY());
    }
    // Presses on the tower in slot `from`, moves the finger to slot `to` over a few frames,
    // waits there and lets go, then waits for the tower to settle.
    void Drag(int from, int to) {
        const engine::Vector2 start = Slot(from).Position();
        const engine::Vector2 end = Slot(to).Position();
        driver_->PointerDownWorld(start);
        Step();
        for (int i = 1; i <= 12; ++i) {
            // Twelve moves, one a frame: the third is a quarter of the way and the twelfth is on
            // `to`, where the finger is let go.
            driver_->PointerMoveWorld(start + (end - start) * (static_cast<float>(i) / 12.0f));
            Step();
        }
        Step(6);
        driver_->PointerUpWorld(end);
        Step(60);
    }
    // The only box in play, or null.
    Drops::DropController* TheBox() {
        // Two or more boxes give null too, so a test can't mistake one of several for the box.
        const auto& active = Drops().ActiveDrops();
        return active.size() == 1 ? active.front() : nullptr;
    }
    int TierIn(int slot) {
        // An empty slot gives 0.
        TowerController* tower = Slot(slot).Tower();
        return tower != nullptr ? tower->Tier() : 0;
    }

private:
    // Declared before the runtime, so the content and sprites the scene was built from are
    // destroyed after it.
    GameContent content_;
    engine::SpriteCatalog sprites_;
    std::unique_ptr<engine::Runtime> runtime_;
    // Declared last, so it is destroyed before the runtime whose input it drives.
    std::unique_ptr<engine::InputDriver> driver_;
};
