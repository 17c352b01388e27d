/*
 * Checks the two halves of audio mixing: AudioMixer, which maps decibel parameters to the linear
 * gain of named groups, and VoiceMixer, which resamples, scales and sums playing clips into
 * interleaved stereo. The two are not connected here; voice tests pass group gains in by hand.
 * Most voice tests start voices on constant clips, render or advance, then compare samples or
 * collect the ids of voices that ended. Constant clips make the expected output plain arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/VoiceMixer.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::VoiceMixer;
using engine::VoiceSettings;

// Gain is 10^(dB / 20), so -20 dB gives 0.1. The range is cut at both ends: -80 dB and below is
// exactly 0, while 40 dB yields the same gain of 10 as 20 dB.
TEST(AudioMixerTest, DecibelsBecomeLinearGain) {
    struct Case {
        float decibels;
        float gain;
    };
    // The settings slider writes 20 * log10(v): 1 -> 0 dB, 0.1 -> -20 dB, 0.01 -> -40 dB.
    const Case cases[] = {{0.0f, 1.0f},     {-20.0f, 0.1f},  {-40.0f, 0.01f},
                          {-6.0206f, 0.5f}, {20.0f, 10.0f},  {-79.9f, 1.0116e-4f},
                          {-80.0f, 0.0f},   {-200.0f, 0.0f}, {40.0f, 10.0f}};
    for (const Case& c : cases) {
        // The tolerance is 0.1 % of the expected gain, plus a tiny absolute part because a purely
        // relative one would be zero for the silent cases.
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, c.gain * 1e-3f + 1e-9f)
            << c.decibels;
    }
}

TEST(AudioMixerTest, GroupsTakeTheirGainFromTheirParameter) {
    AudioMixer mixer;
    const int sound = mixer.AddGroup("Sound", "SoundVolume");
    const int music = mixer.AddGroup("Music", "MusicVolume");
    EXPECT_EQ(mixer.FindGroup("Music"), music);
    EXPECT_EQ(mixer.FindGroup("Voices"), -1);
    // A group plays at unity gain until its parameter is set.
    EXPECT_FLOAT_EQ(mixer.GroupGain(sound), 1.0f);

    EXPECT_TRUE(mixer.SetFloat("SoundVolume", -20.0f));
    EXPECT_NEAR(mixer.GroupGain(sound), 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(mixer.GroupGain(music), 1.0f);
    // The index FindGroup returns for an unknown name is accepted here and means unity gain, so a
    // voice without a group is not muted.
    EXPECT_FLOAT_EQ(mixer.GroupGain(-1), 1.0f);

    float decibels = 0.0f;
    EXPECT_TRUE(mixer.GetFloat("SoundVolume", decibels));
    EXPECT_FLOAT_EQ(decibels, -20.0f);
}

TEST(AudioMixerTest, OutOfRangeAndUnknownValuesAreHandled) {
    AudioMixer mixer;
    const int sound = mixer.AddGroup("Sound", "SoundVolume");
    float decibels = 0.0f;

    // A muted slider gives log10(0): -infinity is silence, kept finite.
    EXPECT_TRUE(mixer.SetFloat("SoundVolume", -std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(mixer.GetFloat("SoundVolume", decibels));
    EXPECT_EQ(decibels, AudioMixer::kSilentDecibels);
    EXPECT_EQ(mixer.GroupGain(sound), 0.0f);

    // NaN is refused and the stored value stays as it was, here the silent level set above.
    EXPECT_FALSE(mixer.SetFloat("SoundVolume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(mixer.GetFloat("SoundVolume", decibels));
    EXPECT_EQ(decibels, AudioMixer::kSilentDecibels);

    // Only parameters named in AddGroup exist; setting another one fails instead of creating it.
    EXPECT_FALSE(mixer.SetFloat("Volume", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("Volume", decibels));
}

// With equal samples, interpolation cannot change the level, so whatever differs in the output
// comes from gain, fading or the clip's end.
std::shared_ptr<const AudioClip> Constant(float value, int samples) {
    return std::make_shared<const AudioClip>("c", std::vector<float>(samples, value));
}

// The defaults describe a voice that leaves the clip untouched: full volume, normal pitch, no loop
// and no group.
VoiceSettings Settings(std::shared_ptr<const AudioClip> clip, float volume = 1.0f,
                       float pitch = 1.0f, bool loop = false, int group = -1) {
    VoiceSettings settings;
    settings.clip = std::move(clip);
    settings.volume = volume;
    settings.pitch = pitch;
    settings.loop = loop;
    settings.group = group;
    return settings;
}

// Renders until the voice has ended and returns how many frames carried sound.
int SoundingFrames(VoiceMixer& mixer) {
    std::vector<float> buffer(256 * VoiceMixer::kChannels);
    int sounding = 0;
    // The block limit, about a million frames, keeps a voice that never ends from hanging the
    // test.
    for (int block = 0; block < 4096 && mixer.VoiceCount() > 0; ++block) {
        mixer.Render(buffer.data(), 256);
        for (int f = 0; f < 256; ++f) {
            // Looks at the left sample of each frame only, and tells sound from silence by its
            // being nonzero, so the clip must not contain zeros.
            sounding += buffer[f * 2] != 0.0f ? 1 : 0;
        }
        std::vector<engine::VoiceId> ended;
        mixer.CollectEnded(ended);
    }
    return sounding;
}

TEST(AudioMixerTest, PitchResamplesTheClipToAShorterOrLongerPlay) {
    struct Case {
        float pitch;
        int outputRate;
        int frames;
    };
    // 4410 samples: 0.1 s. Pitch 2 halves the play, 0.5 doubles it; a 22050 Hz device needs half
    // the frames for the same time.
    const Case cases[] = {{1.0f, 44100, 4410},
                          {2.0f, 44100, 2205},
                          {0.5f, 44100, 8820},
                          {1.0f, 22050, 2205},
                          {1.5f, 48000, 3200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        VoiceMixer mixer;
        mixer.SetOutputRate(c.outputRate);
        mixer.Start(1, Settings(Constant(0.25f, 4410), 1.0f, c.pitch));
        // The expected count is 0.1 s * output rate / pitch, for example 0.1 * 48000 / 1.5 = 3200.
        // One frame of slack allows for rounding where the clip ends.
        EXPECT_NEAR(SoundingFrames(mixer), c.frames, 1);
    }
}

TEST(AudioMixerTest, ResamplingInterpolatesBetweenSamples) {
    VoiceMixer mixer;
    // Pitch 0.5 moves half a sample per frame, so the first three frames read positions 0, 0.5 and
    // 1 of the ramp: 0, 0.2 and 0.4. Indexes 4 and 5 are the left and right samples of the third
    // frame.
    mixer.Start(
        1, Settings(std::make_shared<const AudioClip>("ramp", std::vector<float>{0.0f, 0.4f}), 1.0f,
                    0.5f));
    float out[8];
    mixer.Render(out, 4);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.2f);
    EXPECT_FLOAT_EQ(out[4], 0.4f);
    EXPECT_FLOAT_EQ(out[5], 0.4f);
}

TEST(AudioMixerTest, LoudMixesAreLimitedNotWrapped) {
    VoiceMixer mixer;
    // Six voices at 0.9 add up to 5.4, far beyond full scale.
    for (engine::VoiceId id = 1; id <= 6; ++id) {
        mixer.Start(id, Settings(Constant(0.9f, 1000)));
    }
    std::vector<float> floats(64 * 2);
    mixer.Render(floats.data(), 64);
    for (float s : floats) {
        EXPECT_LE(s, 1.0f);
        EXPECT_GT(s, 0.99f);
    }
    // The 16-bit output has to be limited before conversion as well: a sum that overflowed could
    // wrap to a negative sample.
    std::vector<int16_t> shorts(64 * 2);
    mixer.Render(shorts.data(), 64);
    for (int16_t s : shorts) {
        EXPECT_GT(s, 32000);
    }

    // Below the knee the mix passes unchanged.
    VoiceMixer quiet;
    quiet.Start(1, Settings(Constant(0.3f, 1000)));
    quiet.Start(2, Settings(Constant(0.4f, 1000)));
    quiet.Render(floats.data(), 64);
    EXPECT_FLOAT_EQ(floats[10], 0.7f);
}

TEST(AudioMixerTest, VolumeAndGroupGainScaleTheVoice) {
    VoiceMixer mixer;
    // Set before the voice starts, so the first buffer is already at the final level: 0.5 sample *
    // 0.4 volume * 0.5 group = 0.1.
    mixer.SetGroupGain(0, 0.5f);
    mixer.Start(1, Settings(Constant(0.5f, 1000), 0.4f, 1.0f, false, 0));
    float out[8];
    mixer.Render(out, 4);
    EXPECT_FLOAT_EQ(out[0], 0.1f);
    EXPECT_FLOAT_EQ(out[1], 0.1f);
    // A change ramps across the next buffer and holds from then on.
    mixer.SetGroupGain(0, 0.0f);
    std::vector<float> ramp(100 * 2);
    mixer.Render(ramp.data(), 100);
    // Frame 0 still has the old level and frame 99 is almost silent. A sudden jump would be heard
    // as a click.
    EXPECT_NEAR(ramp[0], 0.1f, 1e-6f);
    EXPECT_LT(ramp[99 * 2], 0.01f);
    mixer.Render(out, 4);
    EXPECT_EQ(out[0], 0.0f);
}

TEST(AudioMixerTest, StoppedVoicesFadeOutThenEnd) {
    VoiceMixer mixer;
    // A looping voice has no end of its own, so only Stop can finish it.
    mixer.Start(7, Settings(Constant(0.5f, 100000), 1.0f, 1.0f, true));
    mixer.Stop(7);
    std::vector<float> out(512 * 2);
    mixer.Render(out.data(), 512);
    // The fade starts at full level in the first buffer after Stop and is over after
    // kStopFadeFrames, which must be below the 512 frames rendered here.
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_LT(out[(VoiceMixer::kStopFadeFrames - 1) * 2], 0.01f);
    EXPECT_EQ(out[VoiceMixer::kStopFadeFrames * 2], 0.0f);
    std::vector<engine::VoiceId> ended;
    mixer.CollectEnded(ended);
    EXPECT_EQ(ended, std::vector<engine::VoiceId>{7});
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST(AudioMixerTest, AdvanceMovesVoicesOnAndEndsOrWrapsThem) {
    VoiceMixer mixer;
    mixer.Start(1, Settings(Constant(0.1f, 44100)));
    mixer.Start(2, Settings(Constant(0.1f, 44100), 1.0f, 2.0f));
    mixer.Start(3, Settings(Constant(0.1f, 44100), 1.0f, 1.0f, true));
    // Moves time on without rendering. At pitch 2 the 1 s clip of voice 2 lasts 0.5 s, so it alone
    // has ended by 0.6 s.
    mixer.Advance(0.6);
    std::vector<engine::VoiceId> ended;
    mixer.CollectEnded(ended);
    EXPECT_EQ(ended, std::vector<engine::VoiceId>{2});
    double seconds = 0.0;
    ASSERT_TRUE(mixer.Position(1, seconds));
    EXPECT_NEAR(seconds, 0.6, 1e-6);
    mixer.Advance(0.6);
    mixer.CollectEnded(ended);
    // CollectEnded appends, so the 2 from the first call is still in front, and it is not reported
    // again.
    EXPECT_EQ(ended, (std::vector<engine::VoiceId>{2, 1}));
    ASSERT_TRUE(mixer.Position(3, seconds));
    // After 1.2 s in total, the looping voice has wrapped once and stands at 0.2 s.
    EXPECT_NEAR(seconds, 0.2, 1e-6);
}

TEST(AudioMixerTest, AFullMixerReplacesItsOldestVoice) {
    VoiceMixer mixer;
    // Two starts too many push out ids 1 and 2. Replaced voices are reported through CollectEnded
    // like those that played to their end, so their owners can learn of it.
    for (int id = 1; id <= VoiceMixer::kMaxVoices + 2; ++id) {
        mixer.Start(static_cast<engine::VoiceId>(id), Settings(Constant(0.01f, 1000)));
    }
    EXPECT_EQ(mixer.VoiceCount(), VoiceMixer::kMaxVoices);
    std::vector<engine::VoiceId> ended;
    mixer.CollectEnded(ended);
    EXPECT_EQ(ended, (std::vector<engine::VoiceId>{1, 2}));
    double seconds = 0.0;
    EXPECT_TRUE(mixer.Position(VoiceMixer::kMaxVoices + 2, seconds));
}

}  // namespace
