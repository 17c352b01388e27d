// The cost of one frame of the whole game at full load: the real game scene with every pooled
// enemy walking the road, status effects running, health bars moving and coins flying to the
// HUD; with the argument 1 also a tower on every slot of the board, shooting, and all 100
// bullets in flight. This is the frame a crowded late wave costs, everything but drawing.
#include <benchmark/benchmark.h>

#include "../tests/support/FullGameLoad.h"

namespace {

void BM_GameFrameAtFullLoad(benchmark::State& state) {
    FullGameLoad game;
    if (const std::string error = game.Build(state.range(0) != 0); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    int frame = 0;
    for (int warmUp = 0; warmUp < 120; ++warmUp) {
        game.Frame(frame++);
    }
    for (auto _ : state) {
        game.Frame(frame++);
    }
    state.counters["enemies"] =
        static_cast<double>(game.Enemies().PoolSize() - game.Enemies().IdleCount());
    state.counters["coins"] = static_cast<double>(game.Money().ActiveCoins().size());
    if (BulletManager* bullets = game.Bullets(); bullets != nullptr && state.range(0) != 0) {
        state.counters["towers"] = static_cast<double>(game.Towers()->ActiveTowers().size());
        state.counters["bullets"] = static_cast<double>(game.BulletsInFlight());
    }
}
BENCHMARK(BM_GameFrameAtFullLoad)->Arg(0)->Arg(1);

}  // namespace
