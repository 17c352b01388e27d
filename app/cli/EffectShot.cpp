#include "app/cli/EffectShot.h"

#include <functional>

#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/Coins/MoneyManager.h"
#include "game/Effects/BoardEffects.h"

namespace app {

namespace {

// Frames after an effect starts until it shows best: the flash and smoke have grown, the coins
// are out of their burst and on their way.
int FramesToHeight(std::string_view effect) {
    return effect == "coins" ? 14 : 5;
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
    // A new effect, or for coins a new payout: more in flight than the frame before.
    int previous = count();
    constexpr int kFrames = kEffectWaitSeconds * 60;
    for (int frame = 0; frame < kFrames; ++frame) {
        runner.Run(HeadlessRunner::kStep);
        const int now = count();
        if (now > previous) {
            runner.Run(HeadlessRunner::kStep * FramesToHeight(effect));
            return true;
        }
        previous = now;
    }
    return false;
}

}  // namespace app
