// A small board for slot tests: a runtime, slot settings with the game's slot animations and a
// one-second reveal wait, panel and ground slots in chosen start states under their two parents,
// a money balance, and a SlotManager over them. Tests change the start states, the sequence,
// `settings`, `balance` or the saved keys before Start().
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/PreferenceStore.h"
#include "game/Coins/CoinController.h"
#include "game/Coins/MoneyManager.h"
#include "game/Coins/MoneySettings.h"
#include "game/Slot/SlotAnimator.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Slot/SlotSettings.h"
#include "game/Systems/BalanceSettings.h"
#include "tests/support/MoneyBuilder.h"

struct SlotFixture {
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::Runtime runtime{{.echoLog = false}};
    SlotSettings settings = TestSettings();
    BalanceSettings balance = TestBalance();
    std::vector<SlotState> panelStarts{SlotState::Free, SlotState::Free};
    std::vector<SlotState> groundStarts{SlotState::Free, SlotState::Locked, SlotState::Hidden,
                                        SlotState::Hidden};
    // Indices among the ground slots.
    std::vector<int> sequence{2, 3};
    bool unlockAllSlots = false;
    double startMoney = 1000.0;

    engine::SceneObject* panelParent = nullptr;
    engine::SceneObject* groundParent = nullptr;
    SlotManager* manager = nullptr;
    Coins::MoneyManager* money = nullptr;

    // Plots reveal one real-time second after a purchase; locked plots sit at distinct depths.
    static SlotSettings TestSettings() {
        SlotSettings s;
        s.lockedSpriteOffset = 0.25f;
        s.lockedPanelOffset = 0.5f;
        s.showNextLockedDelay = 1.0f;
        auto clips = engine::AnimatorController::Load(std::filesystem::path(TIERFALL_CONTENT_DIR) /
                                                      "animations" / "Slot.json");
        if (clips.Ok()) {
            s.animations = std::make_shared<const engine::AnimatorController>(clips.Value());
        }
        return s;
    }
    // Plots start at 100; a purchase multiplies the price by 1.5 while no plot of the sequence
    // is revealed, by 2 after that.
    static BalanceSettings TestBalance() {
        BalanceSettings b;
        b.slotBasePrice = 100.0;
        b.slotPriceMultiplier = engine::Curve::Linear(0.0f, 1.5f, 1.0f, 2.0f);
        return b;
    }

    void Save(const std::string& key, int value) { runtime.Prefs().SetInt(key, value); }
    int Saved(const std::string& key) { return runtime.Prefs().GetInt(key, -1); }

    // Builds the slots and the managers and initializes them, as the boot order does.
    SlotManager& Start() {
        balance.startMoney = startMoney;
        engine::SceneObject& target = runtime.CreateObject("Money Icon");
        money = &BuildMoneyManager(runtime, moneySettings, balance, target, sprites);

        panelParent = &runtime.CreateObject("Panel Slots");
        groundParent = &runtime.CreateObject("Ground Slots");
        for (SlotState start : panelStarts) {
            AddSlot(*panelParent, SlotType::ImageUI, start);
        }
        for (SlotState start : groundStarts) {
            AddSlot(*groundParent, SlotType::Sprite2D, start);
        }
        manager = &runtime.CreateObject("SlotManager")
                       .AddComponent<SlotManager>(*groundParent, *panelParent, balance, settings,
                                                  sequence, unlockAllSlots);
        manager->Initialize();
        return *manager;
    }
    // Start(), then the first frame, which counts the free places and sets the price.
    SlotManager& StartAndRun() {
        Start();
        runtime.Step(kFrame);
        return *manager;
    }

    SlotController& Slot(int id) { return *manager->GetController(id); }
    int GroundId(int groundIndex) const {
        return static_cast<int>(panelStarts.size()) + groundIndex;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime.Step(kFrame);
        }
    }
    void RunSeconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

private:
    // A slot as the board builds one: the usable look first, the plot look second.
    void AddSlot(engine::SceneObject& parent, SlotType type, SlotState start) {
        engine::SceneObject& object = runtime.CreateObject("Slot", &parent);
        for (const char* look : {"Free Look", "Locked Look"}) {
            runtime.CreateObject(look, &object).AddComponent<engine::SpriteRenderer>();
        }
        object.AddComponent<engine::Animator>(settings.animations);
        auto& animator = object.AddComponent<SlotAnimator>();
        object.AddComponent<SlotController>(type, start, settings, animator, nullptr);
        object.SetActive(start != SlotState::Hidden);
    }

    Coins::MoneySettings moneySettings = [] {
        Coins::MoneySettings s;
        s.poolSize = 1;
        return s;
    }();
    engine::SpriteCatalog sprites;
};
