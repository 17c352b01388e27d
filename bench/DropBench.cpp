// The cost of a frame with every drop box of the pool in play: the real game scene with its art,
// boxes falling under their parachutes, landing, opening and going back to the pool, and each
// box dropped again as soon as it is idle, so the load holds steady. Powerup boxes, opened
// directly, keep the board out of it: this is the boxes' own cost.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "game/Drops/DropController.h"
#include "game/Drops/DropManager.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SceneBuilder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_FrameWithTheWholeDropPool(benchmark::State& state) {
    auto loaded = GameContent::Load(TIERFALL_CONTENT_DIR);
    if (!loaded.Ok()) {
        state.SkipWithError(loaded.Error().c_str());
        return;
    }
    GameContent content = std::move(loaded.Value());
    content.waveManager.enable = false;
    content.loadManager.resetDataOnNewBuild = false;
    engine::SpriteCatalog sprites;
    std::string error;
    sprites.LoadFolder(std::string(TIERFALL_CONTENT_DIR) + "/sprites", &error);
    engine::Runtime runtime({.echoLog = false});
    SceneBuilder(runtime, content, sprites).BuildGameScene();
    runtime.Step(kFrame);
    Drops::DropManager& drops = *Drops::DropManager::Instance();

    int opened = 0;
    auto frame = [&] {
        while (drops.IdleCount() > 0) {
            drops.DropPowerup(Powerups::PowerupType::Freeze);
        }
        for (Drops::DropController* drop : drops.ActiveDrops()) {
            if (drop->IsClickable() && !drop->IsFalling()) {
                drop->OnClickConfirmed();
                ++opened;
                break;
            }
        }
        runtime.Step(kFrame);
    };
    for (int warmUp = 0; warmUp < 600; ++warmUp) {
        frame();
    }
    opened = 0;
    for (auto _ : state) {
        frame();
    }
    state.counters["boxes"] = static_cast<double>(drops.PoolSize());
    state.counters["opened/frame"] =
        static_cast<double>(opened) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithTheWholeDropPool);

}  // namespace
