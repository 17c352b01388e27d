// The cost of bullets in play: one frame with all 100 bullets of the pool in flight, homing on
// walking enemies, arriving with hits and powerups and fired again at once, with kills that
// leave bullets without their enemy. Shows whether a board full of gatlings stays cheap.
#include <benchmark/benchmark.h>

#include "tests/support/BulletLoad.h"

namespace {

void BM_FrameWithAHundredBulletsInFlight(benchmark::State& state) {
    BulletLoad load;
    load.Build();
    int frame = 0;
    for (int warmUp = 0; warmUp < 120; ++warmUp) {
        load.Frame(frame++);
    }
    int inFlight = 0;
    for (auto _ : state) {
        load.Frame(frame++);
        inFlight += load.Bullets().PoolSize() - load.Bullets().IdleCount();
    }
    state.counters["inFlight"] =
        benchmark::Counter(static_cast<double>(inFlight), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameWithAHundredBulletsInFlight);

}  // namespace
