/*
 * Steps an engine runtime frame by frame and checks how an Animator turns controller states into
 * transform and alpha values, when it reports a clip's end, and what restarts, replaces or clears
 * a state. The fixture builds one object whose rest pose differs from the identity, and the end
 * handler it installs appends state names to a shared list that the tests compare. The content
 * tests at the end need no runtime: they feed broken JSON to the reader and look into the
 * controllers the game ships.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/content/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace {

// The frame counts in the tests follow from this step: 0.25 s is 15 frames and 0.5 s is 30.
constexpr float kFrame = 1.0f / 60.0f;

// "Open" (0.5 s) scales 0.5 -> 1 and fades in; "Close" (0.25 s) moves up 10 and fades out; "Spin"
// loops every 0.25 s.
constexpr const char* kController = R"({
  "updateMode": "scaled",
  "states": [
    {"name": "Open", "length": 0.5, "tracks": [
      {"property": "scale", "keys": [[0, 0.5], [0.5, 1]]},
      {"property": "alpha", "keys": [[0, 0], [0.5, 1]]}]},
    {"name": "Close", "length": 0.25, "tracks": [
      {"property": "position.y", "keys": [[0, 0], [0.25, 10]]},
      {"property": "alpha", "keys": [[0, 1], [0.25, 0]]}]},
    {"name": "Spin", "loop": true, "length": 0.25, "tracks": [
      {"property": "scale.x", "keys": [[0, 1], [0.25, 2]]}]}
  ]
})";

// Parses a controller under the made-up name test.json, which then prefixes any message. A
// controller comes back even when the text is bad, so callers must look at the error. It is read
// after Read() because the reader gathers problems while the fields are being read.
std::shared_ptr<const engine::AnimatorController> Controller(const char* text, std::string* error) {
    engine::ContentReader reader = engine::ContentReader::FromText(text, "test.json");
    auto controller = std::make_shared<const engine::AnimatorController>(
        engine::AnimatorController::Read(reader.Root()));
    *error = reader.Error();
    return controller;
}

class AnimationTest : public ::testing::Test {
protected:
    // The rest pose must be in place before a test calls Play, which captures it. Position (3, 4,
    // 0) and scale (2, 2, 1) are neither zero nor uniform, so a clip that wrote absolute values
    // instead of relative ones would show up in the expectations.
    AnimationTest() : runtime_(Options()) {
        std::string error;
        auto controller = Controller(kController, &error);
        EXPECT_EQ(error, "");
        object_ = &runtime_.CreateObject("view");
        object_->GetTransform().SetLocalPosition({3.0f, 4.0f, 0.0f});
        object_->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
        group_ = &object_->AddComponent<engine::CanvasGroup>();
        animator_ = &object_->AddComponent<engine::Animator>(controller);
        animator_->SetClipEndHandler(
            [this](const engine::AnimationState& state) { ends_.push_back(state.name); });
    }

    // Static because the constructor calls it to initialise runtime_, before the other members
    // exist. Turning the echo off does not stop recording: a test below still searches the log.
    static engine::RuntimeOptions Options() {
        engine::RuntimeOptions options;
        options.echoLog = false;
        return options;
    }

    // Steps by the same fixed time on each call, so a test's elapsed time depends on the count
    // alone and not on the speed of the machine.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime_.Step(kFrame);
        }
    }

    // Owns the object and components that the pointers below refer to, so those are usable only
    // while the runtime lives.
    engine::Runtime runtime_;
    engine::SceneObject* object_ = nullptr;
    engine::CanvasGroup* group_ = nullptr;
    engine::Animator* animator_ = nullptr;
    std::vector<std::string> ends_;
};

TEST_F(AnimationTest, PlayAppliesTheFirstPoseAtOnceRelativeToTheRestPose) {
    ASSERT_TRUE(animator_->Play("Open"));
    // No frame has run yet. The first scale key, 0.5, multiplies the rest scale: 2 * 0.5 = 1 for x
    // and 1 * 0.5 = 0.5 for z.
    EXPECT_FLOAT_EQ(object_->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(object_->GetTransform().LocalScale().z, 0.5f);
    EXPECT_FLOAT_EQ(group_->alpha, 0.0f);
    // 15 frames are 0.25 s, halfway between the keys: the scale factor is 0.75, so x is 2 * 0.75 =
    // 1.5, and alpha is 0.5.
    Frames(15);
    EXPECT_NEAR(object_->GetTransform().LocalScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(group_->alpha, 0.5f, 1e-4f);
    // A clip without position tracks leaves the position alone.
    EXPECT_EQ(object_->GetTransform().LocalPosition(), (engine::Vector3{3.0f, 4.0f, 0.0f}));
}

TEST_F(AnimationTest, TheEndIsReportedOnceAndTheLastPoseHeld) {
    animator_->Play("Open");
    // 29 frames are about 0.483 s, one step short of the clip's 0.5 s.
    Frames(29);
    EXPECT_TRUE(ends_.empty());
    EXPECT_TRUE(animator_->IsPlaying());
    // The thirtieth step has to count as the end although 1/60 has no exact float value and the
    // sum may be off by a rounding error.
    Frames(1);
    EXPECT_EQ(ends_, std::vector<std::string>{"Open"});
    EXPECT_FALSE(animator_->IsPlaying());
    EXPECT_FLOAT_EQ(animator_->NormalizedTime(), 1.0f);
    EXPECT_FLOAT_EQ(object_->GetTransform().LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(group_->alpha, 1.0f);
    // Another full clip length, enough for a second report if the ended state were still running.
    Frames(30);
    EXPECT_EQ(ends_.size(), 1u);
}

TEST_F(AnimationTest, PositionTracksAreOffsetsFromTheRestPosition) {
    animator_->Play("Close");
    Frames(15);
    EXPECT_EQ(ends_, std::vector<std::string>{"Close"});
    // The last key adds 10 to the resting y of 4. The clip has no x track, so x keeps its 3.
    EXPECT_FLOAT_EQ(object_->GetTransform().LocalPosition().y, 14.0f);
    EXPECT_FLOAT_EQ(object_->GetTransform().LocalPosition().x, 3.0f);
    // The rest pose is the one found at the first Play, not the animated one.
    animator_->Play("Close", 0.0f);
    // Offset 0 gives the resting 4 again. Had this Play captured the current pose as the new rest,
    // y would have stayed at 14.
    EXPECT_FLOAT_EQ(object_->GetTransform().LocalPosition().y, 4.0f);
}

TEST_F(AnimationTest, ScaledTimeStopsWithTheGameAndUnscaledDoesNot) {
    // The controller's own mode is "scaled", so with a scale of 0 each step adds nothing to the
    // state time, even over twice the length of Close.
    runtime_.GetTime().SetTimeScale(0.0f);
    animator_->Play("Close");
    Frames(30);
    EXPECT_TRUE(ends_.empty());
    EXPECT_EQ(animator_->StateTime(), 0.0f);

    // The mode is a plain field that takes effect without another Play. The state is still at time
    // 0, so it needs its full 15 frames to end.
    animator_->updateMode = engine::Animator::UpdateMode::Unscaled;
    Frames(15);
    EXPECT_EQ(ends_, std::vector<std::string>{"Close"});
}

TEST_F(AnimationTest, AStateReplacedMidClipNeverReportsItsEnd) {
    animator_->Play("Open");
    // Open is at about 0.33 s of 0.5 s here, so its end is still to come when Close takes over.
    Frames(20);
    ASSERT_TRUE(animator_->Play("Close"));
    EXPECT_TRUE(animator_->IsInState(engine::Animator::StringToHash("Close")));
    EXPECT_EQ(animator_->StateTime(), 0.0f);
    // Longer than both the 10 frames Open had left and the 15 that Close needs, so a late report
    // from Open would be caught.
    Frames(40);
    EXPECT_EQ(ends_, std::vector<std::string>{"Close"});
}

TEST_F(AnimationTest, PlayingTheRunningStateGoesOnButAnExplicitTimeRestartsIt) {
    animator_->Play("Open");
    Frames(10);
    // Without a start time, Play leaves a state that is already running where it is. The hash
    // overload follows the same rule as the name.
    animator_->Play(engine::Animator::StringToHash("Open"));
    EXPECT_NEAR(animator_->StateTime(), 10 * kFrame, 1e-5f);
    animator_->Play("Open", 0.0f);
    EXPECT_EQ(animator_->StateTime(), 0.0f);
    // The start time is a fraction of the clip, not seconds: 0.5 of 0.5 s is 0.25 s, which leaves
    // 15 frames to the end.
    animator_->Play("Open", 0.5f);
    EXPECT_FLOAT_EQ(animator_->StateTime(), 0.25f);
    Frames(15);
    EXPECT_EQ(ends_.size(), 1u);
    // Once ended, playing it again starts it over.
    animator_->Play("Open");
    EXPECT_TRUE(animator_->IsPlaying());
    Frames(30);
    EXPECT_EQ(ends_.size(), 2u);
}

TEST_F(AnimationTest, TheEndHandlerMayPlayTheNextState) {
    // Replaces the fixture's handler, so it has to record the name itself. Open starts from inside
    // the callback, and the animator must not undo that once the handler returns.
    animator_->SetClipEndHandler([this](const engine::AnimationState& state) {
        ends_.push_back(state.name);
        if (state.name == "Close") {
            animator_->Play("Open");
        }
    });
    animator_->Play("Close");
    Frames(15);
    EXPECT_TRUE(animator_->IsInState(engine::Animator::StringToHash("Open")));
    EXPECT_FLOAT_EQ(group_->alpha, 0.0f);
    // Open gets its whole 0.5 s, and its end reaches the same handler, which then starts nothing
    // more.
    Frames(30);
    EXPECT_EQ(ends_, (std::vector<std::string>{"Close", "Open"}));
}

TEST_F(AnimationTest, LoopingStatesReportEveryWrap) {
    animator_->Play("Spin");
    // 60 frames are 1 s, four lengths of the 0.25 s loop. A wrap calls the end handler but does
    // not stop playback, and the state time falls back below the length.
    Frames(60);
    EXPECT_EQ(ends_.size(), 4u);
    EXPECT_TRUE(animator_->IsPlaying());
    EXPECT_LT(animator_->StateTime(), 0.25f);
}

TEST_F(AnimationTest, DeactivationForgetsTheState) {
    animator_->Play("Open");
    Frames(10);
    object_->SetActive(false);
    EXPECT_EQ(animator_->CurrentState(), nullptr);
    object_->SetActive(true);
    // Play without a time would carry on from 10 frames if Open were still current, so a state
    // time of 0 shows that deactivation dropped it.
    animator_->Play("Open");
    EXPECT_EQ(animator_->StateTime(), 0.0f);
}

TEST_F(AnimationTest, AnUnknownStateLogsAndChangesNothing) {
    animator_->Play("Open");
    // A failed lookup returns false and is logged with the object's name, while Open stays the
    // current state.
    EXPECT_FALSE(animator_->Play("Opne"));
    EXPECT_TRUE(runtime_.GetLog().Contains("Animator on \"view\" has no state Opne"));
    EXPECT_TRUE(animator_->IsInState(engine::Animator::StringToHash("Open")));
}

TEST_F(AnimationTest, AlphaGoesThroughTheSetterHookWhenGiven) {
    // Starts outside the range of the alpha keys, so the 1 expected after Play can only have come
    // from the hook.
    float alpha = -1.0f;
    animator_->SetAlphaSetter([&alpha](float value) { alpha = value; });
    animator_->Play("Close");
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_EQ(group_->alpha, 1.0f);
    Frames(15);
    EXPECT_EQ(alpha, 0.0f);
}

TEST(AnimationContentTest, BadControllersNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text has a single fault: an unknown update mode, an unknown property, a repeated state
    // name, a negative length and a track without keys.
    const Case cases[] = {
        {R"({"updateMode": "fast", "states": []})", "updateMode must be"},
        {R"({"updateMode": "scaled", "states": [{"name": "A", "length": 1, "tracks": [
            {"property": "rotation", "keys": [[0, 1]]}]}]})",
         "states[0].tracks[0].property must be"},
        {R"({"updateMode": "scaled", "states": [
            {"name": "A", "length": 1, "tracks": []}, {"name": "A", "length": 1, "tracks": []}]})",
         "\"A\" is used by another state"},
        {R"({"updateMode": "scaled", "states": [{"name": "A", "length": -1, "tracks": []}]})",
         "states[0].length"},
        {R"({"updateMode": "scaled", "states": [{"name": "A", "length": 1, "tracks": [
            {"property": "alpha", "keys": []}]}]})",
         "states[0].tracks[0].keys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        Controller(c.text, &error);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(error.rfind("test.json: ", 0), 0u) << error;
        // Only a fragment is compared, which leaves the rest of the message free to change.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(AnimationContentTest, TheGamesControllersHaveTheStatesTheGameNeeds) {
    struct Case {
        const char* file;
        std::vector<const char*> states;
    };
    const Case cases[] = {{"View.json", {"Open", "Close"}},
                          {"Starter.json", {"Open", "Close"}},
                          {"Popup.json", {"Show", "Hide"}},
                          {"Slot.json", {"Show", "Unlock", "Hidden", "Locked", "Free"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto controller = engine::AnimatorController::Load(
            std::filesystem::path(TIERFALL_CONTENT_DIR) / "animations" / c.file);
        // Has to stop the test on failure, since the lines below use the loaded value.
        ASSERT_TRUE(controller.Ok()) << controller.Error();
        // Unscaled clips keep running while the time scale is 0.
        EXPECT_EQ(controller.Value().DefaultUpdateMode(),
                  engine::AnimatorController::UpdateMode::Unscaled);
        for (const char* state : c.states) {
            const engine::AnimationState* found = controller.Value().Find(state);
            ASSERT_NE(found, nullptr) << state;
            // A looping state would report an end on each wrap and go on playing, so code that
            // waits for one of these to finish needs it not to loop.
            EXPECT_FALSE(found->loop);
            EXPECT_LE(found->clip.Length(), 0.5f);
        }
    }
}

TEST(AnimationContentTest, ViewOpenPopsFromEightTenthsAndFadesIn) {
    auto controller = engine::AnimatorController::Load(std::filesystem::path(TIERFALL_CONTENT_DIR) /
                                                       "animations" / "View.json");
    ASSERT_TRUE(controller.Ok()) << controller.Error();
    const engine::AnimationClip& open = controller.Value().Find("Open")->clip;
    // Starting all three at 0 makes the checks after the loop fail if the clip has no scale or
    // alpha track.
    float startScale = 0.0f;
    float endAlpha = 0.0f;
    float peak = 0.0f;
    for (const auto& track : open.Tracks()) {
        if (track.property == engine::AnimationClip::Property::Scale) {
            startScale = track.curve.Evaluate(0.0f);
            // The curve can rise above its end value between keys, so it is sampled every 0.01 s.
            // Float steps may miss the exact end, which is why the final value is evaluated
            // separately.
            for (float t = 0.0f; t <= open.Length(); t += 0.01f) {
                peak = std::max(peak, track.curve.Evaluate(t));
            }
            EXPECT_FLOAT_EQ(track.curve.Evaluate(open.Length()), 1.0f);
        }
        if (track.property == engine::AnimationClip::Property::Alpha) {
            EXPECT_FLOAT_EQ(track.curve.Evaluate(0.0f), 0.0f);
            endAlpha = track.curve.Evaluate(open.Length());
        }
    }
    EXPECT_FLOAT_EQ(startScale, 0.8f);
    EXPECT_FLOAT_EQ(endAlpha, 1.0f);
    // A little overshoot is the pop.
    EXPECT_GT(peak, 1.0f);
    EXPECT_LT(peak, 1.1f);
}

}  // namespace
