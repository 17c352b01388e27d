// The loading screen's bar waits for the front end's load steps. How many run per frame is the
// front end's to say (the window keeps stepping while its frame has time); without a pacer one
// step runs per frame. Either way the loading screen leaves only when every step has run.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "app/GameApp.h"

namespace {

struct LoadRun {
    std::map<int, int> stepsPerFrame;
    int framesUntilGone = -1;
};

// Plays the start with `steps` load steps; `perFrame` steps fit into a frame when above 0.
LoadRun PlayTheStart(int steps, int perFrame) {
    GameApp::Config config;
    config.contentDir = TIERFALL_CONTENT_DIR;
    config.memoryStore = true;
    config.echoLog = false;
    auto created = GameApp::Create(config);
    EXPECT_TRUE(created.Ok()) << created.Error();
    if (!created.Ok()) {
        return {};
    }
    GameApp& app = *created.Value();
    LoadRun run;
    int frame = 0;
    int ranThisFrame = 0;
    for (int i = 0; i < steps; ++i) {
        app.AddLoadStep([&] {
            ++run.stepsPerFrame[frame];
            ++ranThisFrame;
        });
    }
    if (perFrame > 0) {
        app.SetLoadPacer([&] { return ranThisFrame < perFrame; });
    }
    app.Start();
    for (frame = 0; frame < 600 && run.framesUntilGone < 0; ++frame) {
        ranThisFrame = 0;
        EXPECT_FALSE(app.LoadingScreenGone()) << "frame " << frame;
        app.Step(1.0f / 60.0f);
        if (app.LoadingScreenGone()) {
            run.framesUntilGone = frame + 1;
        }
    }
    return run;
}

int Total(const LoadRun& run) {
    int total = 0;
    for (auto [frame, count] : run.stepsPerFrame) {
        total += count;
    }
    return total;
}

int Most(const LoadRun& run) {
    int most = 0;
    for (auto [frame, count] : run.stepsPerFrame) {
        most = std::max(most, count);
    }
    return most;
}

}  // namespace

TEST(LoadStepsTest, APacedLoadRunsManyStepsAFrameAndTheScreenLeavesSooner) {
    const LoadRun single = PlayTheStart(40, 0);
    const LoadRun paced = PlayTheStart(40, 10);

    EXPECT_EQ(Total(single), 40);
    EXPECT_EQ(Most(single), 1);
    EXPECT_EQ(single.stepsPerFrame.size(), 40u);

    EXPECT_EQ(Total(paced), 40);
    EXPECT_EQ(Most(paced), 10);
    EXPECT_EQ(paced.stepsPerFrame.size(), 4u);

    ASSERT_GT(single.framesUntilGone, 0);
    ASSERT_GT(paced.framesUntilGone, 0);
    // The 36 frames saved are the frames the single steps took beyond the paced ones.
    EXPECT_EQ(single.framesUntilGone - paced.framesUntilGone, 36);
}
