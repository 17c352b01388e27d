// The cost of one frame of the whole game at full load: the real game scene with every pooled
// enemy walking the road, status effects running, health bars moving and coins flying to the
// HUD; with the argument 1 also a tower on every slot of the board, shooting, and all 100
// bullets in flight; with 2 also a powerup under every playfield tower, its bullets carrying it.
// This is the frame a crowded late wave costs, everything but drawing: the logic a headless run
// pays. The posed frame adds what a drawn frame prepares before it draws (the skeletons' poses),
// and the scaled frame multiplies the pools (enemies, bullets, coins) by its argument, to show how
// the frame grows with the crowd.
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "tests/support/FullGameLoad.h"

namespace {

void RunFullLoad(benchmark::State& state, bool withTowers, int poolScale, bool pose,
                 bool withPowerups = false) {
    FullGameLoad game;
    if (const std::string error = game.Build(withTowers, poolScale, withPowerups); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    int frame = 0;
    for (int warmUp = 0; warmUp < 120; ++warmUp) {
        game.Frame(frame++);
        if (pose) {
            game.Runtime().PrepareDraw();
        }
    }
    for (auto _ : state) {
        game.Frame(frame++);
        if (pose) {
            game.Runtime().PrepareDraw();
        }
    }
    state.counters["enemies"] =
        static_cast<double>(game.Enemies().PoolSize() - game.Enemies().IdleCount());
    state.counters["coins"] = static_cast<double>(game.Money().ActiveCoins().size());
    if (BulletManager* bullets = game.Bullets(); bullets != nullptr && withTowers) {
        state.counters["towers"] = static_cast<double>(game.Towers()->ActiveTowers().size());
        state.counters["bullets"] = static_cast<double>(game.BulletsInFlight());
    }
}

// 0: enemies only; 1: a tower on every slot; 2: and a powerup under every playfield tower.
void BM_GameFrameAtFullLoad(benchmark::State& state) {
    RunFullLoad(state, state.range(0) != 0, 1, false, state.range(0) == 2);
}
BENCHMARK(BM_GameFrameAtFullLoad)->Arg(0)->Arg(1)->Arg(2);

void BM_GameFramePosedAtFullLoad(benchmark::State& state) {
    RunFullLoad(state, true, 1, true);
}
BENCHMARK(BM_GameFramePosedAtFullLoad);

void BM_GameFrameAtScale(benchmark::State& state) {
    RunFullLoad(state, true, static_cast<int>(state.range(0)), false);
}
BENCHMARK(BM_GameFrameAtScale)->Arg(1)->Arg(10);

}  // namespace
