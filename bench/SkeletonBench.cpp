// The cost of skeletal bodies per frame: a Runtime::Step in which every body advances its two
// tracks (a looping sway and a looping hit pulse mixing on top), poses its bones and writes its
// parts' transforms and tints. Uses the shipped sample skeleton and the game's sprites.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

// Argument: number of bodies.
void BM_SkeletonBodies(benchmark::State& state) {
    engine::SpriteCatalog sprites;
    std::string error;
    const std::string content = TIERFALL_CONTENT_DIR;
    if (!sprites.LoadFolder(content + "/sprites", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto data = engine::skeleton::SkeletonData::Load(content + "/skeletons/Sample.json", sprites);
    if (!data.Ok()) {
        state.SkipWithError(data.Error().c_str());
        return;
    }
    engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
    const auto bodies = state.range(0);
    for (int64_t i = 0; i < bodies; ++i) {
        auto& body = runtime.CreateObject("body").AddComponent<engine::skeleton::SkeletonAnimation>(
            data.Value());
        auto& tracks = body.GetAnimationState();
        tracks.SetAnimation(0, "idle", true)->SetTrackTime(0.01f * static_cast<float>(i));
        tracks.SetAnimation(1, "hit", true);
    }
    runtime.Step(1.0f / 60.0f);
    for (auto _ : state) {
        runtime.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * bodies);
}

BENCHMARK(BM_SkeletonBodies)->ArgName("bodies")->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
