// The cost of one frame of play: Runtime::Step with running routines (each looping on a timed
// wait or a single frame) and endless tweens on the components of scene objects.
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"

namespace {

class Looper : public engine::Component {
public:
    void BeginRoutine(bool waitSeconds) { StartRoutine(waitSeconds ? WaitLoop() : FrameLoop()); }
    void BeginTween() {
        engine::Runtime::Current()
            .Tweens()
            .MoveLocal(GetTransform(), {1.0f, 2.0f}, 0.5f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }

private:
    engine::Routine WaitLoop() {
        for (;;) {
            co_await engine::WaitSeconds{0.05f};
            ++beats_;
        }
    }
    engine::Routine FrameLoop() {
        for (;;) {
            co_await engine::NextFrame{};
            ++beats_;
        }
    }
    int beats_ = 0;
};

// Arguments: routines, tweens (on 1,000 objects).
void BM_Frame(benchmark::State& state) {
    engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
    const auto routines = state.range(0);
    const auto tweens = state.range(1);
    for (int64_t i = 0; i < 1000; ++i) {
        Looper& looper = runtime.CreateObject("looper").AddComponent<Looper>();
        if (i < routines) {
            looper.BeginRoutine(i % 2 == 0);
        }
        if (i < tweens) {
            looper.BeginTween();
        }
    }
    runtime.Step(1.0f / 60.0f);
    for (auto _ : state) {
        runtime.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * (routines + tweens));
}

BENCHMARK(BM_Frame)
    ->ArgNames({"routines", "tweens"})
    ->Args({1000, 1000})
    ->Args({1000, 0})
    ->Args({0, 1000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
