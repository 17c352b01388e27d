// The money manager as the game scene builds it: pooled coins made from the coin template with
// the given settings and sprites, flying to `target`, initialized as the boot order does. The
// settings, balance, target and sprites must outlive it.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "game/Coins/CoinController.h"
#include "game/Coins/MoneyManager.h"
#include "game/Coins/MoneySettings.h"
#include "game/Systems/BalanceSettings.h"

inline Coins::MoneyManager& BuildMoneyManager(engine::Runtime& runtime,
                                              const Coins::MoneySettings& settings,
                                              const BalanceSettings& balance,
                                              engine::SceneObject& target,
                                              const engine::SpriteCatalog& sprites) {
    auto& manager =
        runtime.CreateObject("MoneyManager")
            .AddComponent<Coins::MoneyManager>(
                settings, balance, target.GetTransform(),
                [&settings, &sprites](engine::SceneObject& parent) -> Coins::CoinController& {
                    return Coins::CoinController::CreateFromTemplate(parent, settings, sprites);
                });
    manager.Initialize();
    return manager;
}
