// The real game, started as the front ends start it (loading screen, then the game scene), on a
// store in memory that begins with the given saved entries. A finger plays it frame by frame,
// and the store can be copied after any frame: starting another StoredGame from that copy is the
// game restarted after being killed at that frame.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PreferenceStore.h"
#include "game/Coins/MoneyManager.h"
#include "game/Drops/DropController.h"
#include "game/Drops/DropManager.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Systems/LoadingScreen.h"
#include "game/Systems/Onboarding/OnboardingManager.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerManager.h"
#include "game/Tower/TowerStats.h"
#include "game/UI/Buttons/BuyPlotButton.h"
#include "game/UI/UIManager.h"
#include "game/UI/Views/BuyPlotView.h"
#include "game/UI/Views/ViewManager.h"

class StoredGame {
public:
    using Entries = std::vector<engine::PreferenceEntry>;
    static constexpr float kFrame = 1.0f / 60.0f;
    // Slot IDs of the designers' board: five panel slots, then the ground slots; the fifth ground
    // slot is the plot for sale at the start.
    static constexpr int kPanelSlot = 0;
    static constexpr int kGroundSlot = 5;
    static constexpr int kLockedPlot = 9;

    explicit StoredGame(const Entries& saved = {}, uint64_t seed = 1) {
        GameApp::Config config;
        config.contentDir = TIERFALL_CONTENT_DIR;
        config.memoryStore = true;
        config.echoLog = false;
        config.seed = seed;
        auto created = GameApp::Create(config);
        if (!created.Ok()) {
            ADD_FAILURE() << created.Error();
            return;
        }
        app_ = std::move(created.Value());
        engine::PreferenceStore& prefs = app_->Runtime().Prefs();
        // A store of this build whose guided first play is over: the boot would otherwise wipe
        // it, as an older build's or as a first play.
        prefs.SetInt("BuildCode", app_->Content().loadManager.buildCode);
        prefs.SetInt(OnboardingManager::SaveKey, 1);
        prefs.SetInt(OnboardingManager::PowerupKey, 1);
        for (const engine::PreferenceEntry& entry : saved) {
            if (const int* i = std::get_if<int>(&entry.value)) {
                prefs.SetInt(entry.key, *i);
            } else if (const float* f = std::get_if<float>(&entry.value)) {
                prefs.SetFloat(entry.key, *f);
            } else if (const std::string* s = std::get_if<std::string>(&entry.value)) {
                prefs.SetString(entry.key, *s);
            }
        }
        app_->Start();
        driver_ = std::make_unique<engine::InputDriver>(app_->Runtime().Input());
        EXPECT_TRUE(Until([this] { return app_->GameSceneStarted() && !Loading(); }, 10.0f));
    }

    // The loading screen is still up (it covers the board and takes the finger).
    bool Loading() {
        for (const engine::SceneObject* root : app_->Runtime().RootObjects()) {
            if (root->SceneIndex() == LoadingScreen::LoadingSceneIndex) {
                return true;
            }
        }
        return false;
    }

    bool Ok() const { return app_ != nullptr && app_->GameSceneStarted(); }

    // One frame; `afterFrame` (when set) sees every frame that ends, the store committed.
    void Step() {
        app_->Step(kFrame);
        if (afterFrame) {
            afterFrame();
        }
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            Step();
        }
    }
    bool Until(const std::function<bool()>& condition, float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            if (condition()) {
                return true;
            }
            Step();
        }
        return condition();
    }

    // A finger's tap and drag, each step in a frame of its own.
    void Tap(engine::Vector2 world) {
        driver_->PointerDownWorld(world);
        Step();
        driver_->PointerUpWorld(world);
        Step();
    }
    void Drag(engine::Vector2 from, engine::Vector2 to) {
        driver_->PointerDownWorld(from);
        Step();
        for (int i = 1; i <= 10; ++i) {
            driver_->PointerMoveWorld(from + (to - from) * (static_cast<float>(i) / 10.0f));
            Step();
        }
        Run(0.1f);
        driver_->PointerUpWorld(to);
        Step();
    }
    engine::InputDriver& Finger() { return *driver_; }

    bool AllTowersSettled() const {
        for (const TowerController* tower : TowerManager::Instance()->ActiveTowers()) {
            if (tower->State() == TowerState::Animating) {
                return false;
            }
        }
        return true;
    }
    SlotController& Slot(int id) const { return *SlotManager::Instance()->GetController(id); }
    TowerController* TowerIn(int slotId) const { return Slot(slotId).Tower(); }
    engine::Vector2 TowerPlace(int slotId) const {
        return TowerIn(slotId)->GetTransform().Position().XY();
    }
    double Money() const { return Coins::MoneyManager::Instance()->ExactValue(); }
    BuyPlotView& PlotView() const {
        return *static_cast<BuyPlotView*>(ViewManager::Instance()->GetView(ViewType::BuyPlot));
    }
    engine::Vector2 BuyPlotButtonPlace() const {
        return PlotView().BuyPlotButton()->GetTransform().Position().XY();
    }
    engine::Vector2 BoxPlace(const Drops::DropController& box) const {
        return box.GetParts().touchCollider->GetTransform().Position().XY();
    }

    // What the player owns in towers, counted in tier-1 towers: a merge keeps it, a restart must
    // keep it, and only buying raises it. Unopened tower boxes count with their tier.
    double TowerWorth() const {
        double worth = 0.0;
        for (const TowerController* tower : TowerManager::Instance()->ActiveTowers()) {
            worth += std::ldexp(1.0, tower->Tier() - 1);
        }
        for (const Drops::DropController* box : Drops::DropManager::Instance()->ActiveDrops()) {
            if (box->IsClickable() && box->Type() == Drops::DropType::Tower) {
                worth += std::ldexp(1.0, box->GetTowerStats()->tier - 1);
            }
        }
        return worth;
    }

    engine::PreferenceStore& Prefs() { return app_->Runtime().Prefs(); }
    Entries Snapshot() { return Prefs().AllEntries(); }
    engine::Runtime& Runtime() { return app_->Runtime(); }
    GameApp& App() { return *app_; }

    std::function<void()> afterFrame;

private:
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<engine::InputDriver> driver_;
};
