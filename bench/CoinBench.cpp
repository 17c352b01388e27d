// The cost of money in play: one frame with a full pool of coins in flight (the tween step of
// their sequences, the payout routines and the credits they make), kept full by new payouts,
// with the counter listening. Shows whether a boss kill's shower of coins stays cheap.
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "game/Coins/CoinController.h"
#include "game/Coins/MoneyManager.h"
#include "game/Coins/MoneySettings.h"
#include "game/Systems/BalanceSettings.h"

namespace {

void BM_FrameWithCoinsInFlight(benchmark::State& state) {
    engine::Runtime runtime({.echoLog = false});
    Coins::MoneySettings settings;
    settings.poolSize = static_cast<int>(state.range(0));
    settings.coinCountOnBoss = 12;
    settings.coinSpreadOnBoss = 0.9f;
    settings.spreadDelayMin = 0.0f;
    settings.spreadDelayMax = 0.02f;
    settings.totalDurationMin = 0.7f;
    settings.totalDurationMax = 1.0f;
    settings.spawnTiming = 0.25f;
    settings.activationTiming = 0.92f;
    settings.spawnEasing = engine::Ease::OutBack;
    settings.moveEasing = engine::Ease::InBack;
    BalanceSettings balance;
    engine::SpriteCatalog sprites;
    engine::SceneObject& icon = runtime.CreateObject("Money Icon");
    icon.GetTransform().SetPosition({-3.0f, 8.0f});
    auto& money =
        runtime.CreateObject("MoneyManager")
            .AddComponent<Coins::MoneyManager>(
                settings, balance, icon.GetTransform(),
                [&](engine::SceneObject& parent) -> Coins::CoinController& {
                    return Coins::CoinController::CreateFromTemplate(parent, settings, sprites);
                });
    money.Initialize();
    double shown = 0.0;
    engine::ScopedConnection counter =
        Coins::MoneyManager::OnMoneyUpdated.Subscribe([&shown](double value) { shown = value; });
    runtime.Step(1.0f / 60.0f);

    for (auto _ : state) {
        if (money.IdleCoinCount() >= settings.coinCountOnBoss) {
            money.AddValueFromBoss(120.0, {1.0f, -2.0f});
        }
        runtime.Step(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(shown);
    state.counters["inFlight"] = static_cast<double>(money.ActiveCoins().size());
}
BENCHMARK(BM_FrameWithCoinsInFlight)->Arg(60)->Arg(240);

}  // namespace
