// A small game of money for tests: a runtime, money settings with fixed flight times and no
// sounds, a start balance, the HUD point coins fly to, and a MoneyManager over them whose coins
// are plain objects. Tests change `settings`, `balance` or the saved keys before Start().
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "game/Coins/CoinController.h"
#include "game/Coins/MoneyManager.h"
#include "game/Coins/MoneySettings.h"
#include "game/Systems/BalanceSettings.h"
#include "tests/support/MoneyBuilder.h"

struct MoneyFixture {
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::Runtime runtime{{.echoLog = false}};
    Coins::MoneySettings settings = TestSettings();
    BalanceSettings balance = StartMoney(30.0);
    engine::SpriteCatalog sprites;
    engine::SceneObject& target = TargetAt({2.0f, 8.0f});
    Coins::MoneyManager* manager = nullptr;

    // Flights of exactly one second that credit halfway, all coins of a payout at once.
    static Coins::MoneySettings TestSettings() {
        Coins::MoneySettings s;
        s.poolSize = 8;
        s.coinCountOnEnemyMin = 4;
        s.coinCountOnEnemyMax = 5;
        s.coinCountOnBoss = 6;
        s.coinCountOnReward = 3;
        s.totalDurationMin = s.totalDurationMax = 1.0f;
        s.spawnTiming = 0.25f;
        s.activationTiming = 0.5f;
        s.scaleDuration = 1.0f;
        s.spawnEasing = s.moveEasing = s.scaleEasing = engine::Ease::Linear;
        s.minSize = s.maxSize = 0.5f;
        s.panelMinScale = s.panelMaxScale = 1.2f;
        s.panelDuration = 0.25f;
        s.panelEasing = engine::Ease::Linear;
        s.textDelay = 0.1f;
        return s;
    }
    static BalanceSettings StartMoney(double startMoney) {
        BalanceSettings b;
        b.startMoney = startMoney;
        return b;
    }

    engine::SceneObject& TargetAt(engine::Vector2 position) {
        engine::SceneObject& object = runtime.CreateObject("Money Icon");
        object.GetTransform().SetPosition(position);
        return object;
    }

    // Builds and initializes the manager, as the boot order does before the first frame.
    Coins::MoneyManager& Start() {
        manager = &BuildMoneyManager(runtime, settings, balance, target, sprites);
        return *manager;
    }
    // Start(), then the first frame, which loads the balance.
    Coins::MoneyManager& StartAndLoad() {
        Start();
        runtime.Step(kFrame);
        return *manager;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime.Step(kFrame);
        }
    }
    void RunSeconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
    std::string Saved() { return runtime.Prefs().GetString(Coins::MoneyManager::SaveKey, "-"); }
};
