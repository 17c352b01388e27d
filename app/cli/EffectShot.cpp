#include "app/cli/EffectShot.h"

#include <algorithm>
#include <functional>

#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/scene/SceneObject.h"
#include "game/Coins/MoneyManager.h"
#include "game/Effects/BoardEffects.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerManager.h"
#include "game/UI/Trash.h"
#include "game/UI/UIManager.h"

namespace app {

namespace {

// Frames after an effect starts until it shows best: the flash and smoke have grown, the coins
// are out of their burst and on their way.
int FramesToHeight(std::string_view effect) {
    return effect == "coins" ? 14 : effect == "merge" ? 8 : 5;
}

// The bot bins a tower only on a full board, which may take an hour: here a finger throws the
// lowest tower into the bin as soon as the bin takes one and no tower is moving. The frames run
// without the bot, whose input would fight the finger's.
bool ThrowATowerIntoTheBin(GameApp& game, HeadlessRunner& hand) {
    const Trash* bin =
        UIManager::Instance() != nullptr ? UIManager::Instance()->GetTrash() : nullptr;
    const TowerManager* towers = TowerManager::Instance();
    if (bin == nullptr || towers == nullptr) {
        return false;
    }
    const TowerController* lowest = nullptr;
    for (int frame = 0; frame < kEffectWaitSeconds * 60 && lowest == nullptr; ++frame) {
        hand.Run(HeadlessRunner::kStep);
        const bool settled = std::none_of(
            towers->ActiveTowers().begin(), towers->ActiveTowers().end(),
            [](const TowerController* t) { return t->State() == TowerState::Animating; });
        if (!bin->Interactable() || !settled) {
            continue;
        }
        for (const TowerController* tower : towers->ActiveTowers()) {
            if (tower->Slot() != nullptr && (lowest == nullptr || tower->Tier() < lowest->Tier())) {
                lowest = tower;
            }
        }
    }
    if (lowest == nullptr) {
        return false;
    }
    engine::InputDriver finger(game.Runtime().Input());
    const engine::Vector2 from = lowest->GetTransform().Position().XY();
    const engine::Vector2 to = bin->GetSnapPoint();
    finger.PointerDownWorld(from);
    hand.Run(HeadlessRunner::kStep);
    constexpr int kMoves = 10;
    for (int i = 1; i <= kMoves; ++i) {
        finger.PointerMoveWorld(from + (to - from) * (static_cast<float>(i) / kMoves));
        hand.Run(HeadlessRunner::kStep);
    }
    hand.Run(HeadlessRunner::kStep * 6);
    finger.PointerUpWorld(to);
    return true;
}

}  // namespace

bool PlayUntilEffect(GameApp& game, HeadlessRunner& runner, std::string_view effect) {
    engine::SceneObject* object = game.Runtime().FindObject("Board Effects");
    const BoardEffects* effects =
        object != nullptr ? object->GetComponent<BoardEffects>() : nullptr;
    if (effects == nullptr) {
        return false;
    }
    const BoardEffects::Kind kind = effect == "bin"   ? BoardEffects::Kind::BinPuff
                                    : effect == "box" ? BoardEffects::Kind::BoxDust
                                                      : BoardEffects::Kind::MergeFlash;
    const std::function<int()> count = [&]() -> int {
        if (effect == "coins") {
            const Coins::MoneyManager* money = Coins::MoneyManager::Instance();
            return money != nullptr ? static_cast<int>(money->ActiveCoins().size()) : 0;
        }
        return effects->Played(kind);
    };
    HeadlessRunner hand(game);
    HeadlessRunner& play = effect == "bin" ? hand : runner;
    // A new effect, or for coins a new payout: more in flight than the frame before.
    int previous = count();
    if (effect == "bin" && !ThrowATowerIntoTheBin(game, hand)) {
        return false;
    }
    constexpr int kFrames = kEffectWaitSeconds * 60;
    for (int frame = 0; frame < kFrames; ++frame) {
        play.Run(HeadlessRunner::kStep);
        const int now = count();
        if (now > previous) {
            play.Run(HeadlessRunner::kStep * FramesToHeight(effect));
            return true;
        }
        previous = now;
    }
    return false;
}

}  // namespace app
