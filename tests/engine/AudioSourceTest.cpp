/*
 * Steps a headless runtime at 60 frames per second and checks when a clip starts, advances and
 * ends. The fixture owns the runtime and keeps a raw pointer to one source holding a
 * quarter-second clip; each test calls Play and then counts frames until the source goes quiet. A
 * play takes effect on the next Step, which leaves the clock at zero, so most tests step once
 * before counting. Backend, mixer and voice count are reached through the runtime's audio system.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AudioSourceTest : public ::testing::Test {
protected:
    // Options is static because it runs while runtime_ is being constructed, before the fixture is
    // complete.
    AudioSourceTest() : runtime_(Options()) {
        source_ = &runtime_.CreateObject("player").AddComponent<engine::AudioSource>();
        // 0.25 s: 15 frames at 60 per second.
        source_->SetClip(
            std::make_shared<const engine::AudioClip>("quarter", std::vector<float>(11025, 0.1f)));
    }

    static engine::RuntimeOptions Options() {
        engine::RuntimeOptions options;
        options.echoLog = false;
        return options;
    }

    // Frames stepped until the source stops playing (at most `limit`).
    int FramesUntilSilent(int limit = 1000) {
        int frames = 0;
        // The check comes before the step, so a source that is not playing gives 0. The limit ends
        // the loop for a looping source.
        while (source_->IsPlaying() && frames < limit) {
            runtime_.Step(kFrame);
            ++frames;
        }
        return frames;
    }

    engine::Runtime runtime_;
    engine::AudioSource* source_ = nullptr;
};

TEST_F(AudioSourceTest, APlayEndsOnTheSilentBackendAfterTheClipsLength) {
    EXPECT_EQ(runtime_.Audio().Backend().Name(), "silent");
    source_->Play();
    EXPECT_TRUE(source_->IsPlaying());
    // The frame that starts it does not count; 15 frames of playing follow.
    runtime_.Step(kFrame);
    EXPECT_EQ(source_->Time(), 0.0f);
    runtime_.Step(kFrame);
    EXPECT_NEAR(source_->Time(), kFrame, 1e-5f);
    EXPECT_EQ(FramesUntilSilent(), 14);
}

TEST_F(AudioSourceTest, PitchShortensThePlay) {
    source_->SetPitch(1.5f);
    source_->Play();
    runtime_.Step(kFrame);
    // 0.25 s at 1.5 times the speed lasts 0.1667 s, which is 10 frames.
    EXPECT_EQ(FramesUntilSilent(), 10);
}

TEST_F(AudioSourceTest, PlaybackIgnoresTheGamesTimeScale) {
    runtime_.GetTime().SetTimeScale(0.0f);
    source_->Play();
    runtime_.Step(kFrame);
    EXPECT_EQ(FramesUntilSilent(), 15);
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStopped) {
    source_->SetLoop(true);
    source_->Play();
    EXPECT_EQ(FramesUntilSilent(100), 100);
    source_->Stop();
    EXPECT_FALSE(source_->IsPlaying());
    EXPECT_EQ(source_->Time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayingAgainRestartsFromTheBeginning) {
    source_->Play();
    for (int i = 0; i < 10; ++i) {
        runtime_.Step(kFrame);
    }
    source_->Play();
    runtime_.Step(kFrame);
    // Had the second Play been ignored, 10 of the 15 frames would already be used here and 5 would
    // remain.
    EXPECT_EQ(FramesUntilSilent(), 15);
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsIt) {
    source_->Play();
    runtime_.Step(kFrame);
    source_->Object().SetActive(false);
    EXPECT_FALSE(source_->IsPlaying());
    // Play on an inactive object is refused rather than kept for later.
    source_->Play();
    EXPECT_FALSE(source_->IsPlaying());
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClip) {
    source_->SetClip(nullptr);
    source_->Play();
    EXPECT_FALSE(source_->IsPlaying());
}

TEST_F(AudioSourceTest, AMutedGroupStillRunsItsClock) {
    engine::AudioMixer& mixer = runtime_.Audio().Mixer();
    mixer.AddGroup("Sound", "SoundVolume");
    ASSERT_TRUE(mixer.SetFloat("SoundVolume", -80.0f));
    source_->SetOutputGroup("Sound");
    source_->Play();
    runtime_.Step(kFrame);
    EXPECT_EQ(FramesUntilSilent(), 15);
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceStopsItsVoice) {
    source_->SetLoop(true);
    source_->Play();
    runtime_.Step(kFrame);
    EXPECT_EQ(runtime_.Audio().PlayingVoiceCount(), 1);
    source_->Object().Destroy();
    // Destroy is followed by a step before the count is read, and source_ is not used again after
    // it.
    runtime_.Step(kFrame);
    EXPECT_EQ(runtime_.Audio().PlayingVoiceCount(), 0);
}

}  // namespace
