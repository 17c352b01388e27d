/*
 * Tests that the music is rendered from a song on a worker, loops, and fades with time and window
 * focus. The fixture holds a one-bar song and a runtime; a test may replace the audio backend,
 * then creates the player and steps frames. Rendering takes real time while the fades take frame
 * time, so waiting for the start and measuring a fade use different step helpers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/content/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/Audio/MusicPlayer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Plays nowhere, like the silent backend, but says it is heard: the music then renders.
class ListenedBackend : public engine::SilentBackend {
public:
    bool IsAudible() const override { return true; }
};

class MusicPlayerTest : public ::testing::Test {
protected:
    MusicPlayerTest() {
        engine::ContentReader reader = engine::ContentReader::FromText(
            R"({"tempo": 120, "beatsPerBar": 4, "volume": 0.5,
                "instruments": [{"name": "tone", "wave": "sine", "volume": 1,
                  "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}}],
                "sections": [{"name": "A", "chords": ["A4"],
                  "parts": [{"instrument": "tone", "play": "chord"}]}],
                "order": ["A"]})",
            "song.json");
        settings.song = std::make_shared<const engine::Song>(engine::Song::Read(reader.Root()));
        settings.group = "Music";
        settings.fadeInSeconds = 1.0f;
        settings.unfocusedVolume = 0.2f;
        settings.focusFadeSeconds = 0.5f;
    }

    MusicPlayer& Start() { return MusicPlayer::Create(runtime.CreateObject("Music"), settings); }
    // Frames until the worker has rendered the song and the player started it; the render of
    // two seconds of one tone takes milliseconds, the bound only keeps a fault from hanging.
    bool StepUntilPlaying(MusicPlayer& player) {
        for (int i = 0; i < 2000 && !player.IsPlaying(); ++i) {
            runtime.Step(kFrame);
            // Frames are simulated and run through at once; the sleep gives the worker thread real
            // time to finish.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return player.IsPlaying();
    }
    void Step(float seconds) {
        // Adding a half rounds to the nearest frame: 0.25 seconds gives 15, even if the division
        // lands just below.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            runtime.Step(kFrame);
        }
    }

    engine::Runtime runtime{{.echoLog = false}};
    MusicSettings settings;
};

TEST_F(MusicPlayerTest, LoopsTheSongOnTheMusicGroupFadingInAndDownWhileUnfocused) {
    // Replaces the runtime's own backend first; with that one the player renders nothing, as the
    // last test shows.
    runtime.Audio().SetBackend(std::make_unique<ListenedBackend>());
    MusicPlayer& player = Start();
    ASSERT_TRUE(StepUntilPlaying(player));
    const auto* source = player.Object().GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->Loop());
    EXPECT_EQ(source->OutputGroup(), "Music");
    // One bar of four beats at 120 beats a minute: 4 x 0.5 = 2 seconds of samples.
    EXPECT_EQ(source->Clip()->SampleCount(), engine::AudioClip::kSampleRate * 2);
    const float early = source->Volume();
    Step(0.5f);
    EXPECT_GT(source->Volume(), early);
    EXPECT_LT(source->Volume(), 1.0f);
    // 0.5 + 0.6 seconds passes the one second fade-in, so the volume has stopped at full.
    Step(0.6f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);

    runtime.Input().QueueFocus(false);
    // Halfway through the 0.5 second focus fade the volume is between both ends; 0.5 seconds more
    // is past its end.
    Step(0.25f);
    EXPECT_GT(source->Volume(), 0.2f);
    EXPECT_LT(source->Volume(), 1.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.2f);
    runtime.Input().QueueFocus(true);
    Step(0.6f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(MusicPlayerTest, NothingRendersWhenNoOneListens) {
    MusicPlayer& player = Start();
    Step(1.0f);
    EXPECT_FALSE(player.IsPlaying());
    const auto* source = player.Object().GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    // The source exists without a clip; the null clip tells that no render reached it.
    EXPECT_EQ(source->Clip(), nullptr);
}

}  // namespace
