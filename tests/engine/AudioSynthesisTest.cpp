/*
 * Checks synthesized sound by measuring the samples rather than listening to them. Tone builds a
 * recipe, SoundSynthesizer turns it into a clip, and Peak and ZeroCrossings reduce the clip to a
 * loudness and a pitch that can be compared with arithmetic. Later tests go through
 * AudioClipLibrary, which reads recipes from JSON text and reports faults through the
 * ContentReader, and the last one loads the game's own sound file through AudioSystem.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynthesizer.h"
#include "engine/content/ContentReader.h"

namespace {

using engine::AudioClip;
using engine::SoundSynthesizer;
using engine::SynthParams;

// Sign changes between samples in [from, to) seconds.
int ZeroCrossings(const AudioClip& clip, double from, double to) {
    // The window is cut to whole samples and its end clamped to the clip, so a window reaching
    // past the end counts what exists.
    const auto& s = clip.Samples();
    const auto begin = static_cast<size_t>(from * AudioClip::kSampleRate);
    const auto end = std::min(s.size(), static_cast<size_t>(to * AudioClip::kSampleRate));
    int count = 0;
    for (size_t i = begin + 1; i < end; ++i) {
        // Zero counts as non-negative, so a stretch of silence adds no crossings.
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) {
            ++count;
        }
    }
    return count;
}

// Takes the largest magnitude, so a negative swing counts as much as a positive one.
float Peak(const AudioClip& clip) {
    float peak = 0.0f;
    for (float s : clip.Samples()) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

SynthParams Tone(SynthParams::Wave wave, float from, float to, float duration) {
    SynthParams params;
    params.wave = wave;
    params.startFrequency = from;
    params.endFrequency = to;
    params.duration = duration;
    params.attack = 0.01f;
    params.decay = 0.02f;
    params.sustain = 0.8f;
    params.release = 0.03f;
    params.volume = 0.5f;
    return params;
}

TEST(AudioSynthesisTest, EveryWaveHasItsLengthSoundsAndEndsInSilence) {
    for (auto wave :
         {SynthParams::Wave::Sine, SynthParams::Wave::Square, SynthParams::Wave::Triangle,
          SynthParams::Wave::Saw, SynthParams::Wave::Noise}) {
        SCOPED_TRACE(static_cast<int>(wave));
        const AudioClip clip = SoundSynthesizer::Synthesize("tone", Tone(wave, 440, 440, 0.25f));
        // 0.25 s at 44100 samples per second is 11025 samples.
        EXPECT_EQ(clip.SampleCount(), 11025);
        EXPECT_NEAR(clip.Length(), 0.25f, 1e-6f);
        // The held level is volume times sustain, 0.5 * 0.8 = 0.4, and the attack peaks near 0.5.
        // A peak above 0.3 therefore shows that the wave sounds, and the next check that it never
        // exceeds its volume.
        EXPECT_GT(Peak(clip), 0.3f);
        EXPECT_LE(Peak(clip), 0.5f + 1e-6f);
        // The attack starts from zero and the release ends there, so the clip begins and ends
        // without a jump, which would be heard as a click.
        EXPECT_EQ(clip.Samples().front(), 0.0f);
        EXPECT_EQ(clip.Samples().back(), 0.0f);
    }
}

TEST(AudioSynthesisTest, EnvelopeRisesHoldsAtSustainAndFallsToZero) {
    SynthParams params = Tone(SynthParams::Wave::Square, 200, 200, 0.5f);
    params.attack = 0.1f;
    params.decay = 0.1f;
    params.sustain = 0.5f;
    params.release = 0.1f;
    params.volume = 1.0f;
    const AudioClip clip = SoundSynthesizer::Synthesize("env", params);
    // A square wave is ±1, so the magnitude is the envelope itself.
    auto level = [&clip](double t) {
        return std::fabs(clip.Samples()[static_cast<size_t>(t * AudioClip::kSampleRate)]);
    };
    // The phases are attack 0 to 0.1 s, decay to 0.2 s, hold to 0.4 s and release to 0.5 s.
    // Halfway up the attack the level is 0.5, halfway through the decay from 1 to 0.5 it is 0.75,
    // and halfway down the release it is 0.25.
    EXPECT_NEAR(level(0.05), 0.5f, 0.01f);
    EXPECT_NEAR(level(0.1), 1.0f, 0.01f);
    EXPECT_NEAR(level(0.15), 0.75f, 0.01f);
    EXPECT_NEAR(level(0.3), 0.5f, 0.01f);
    EXPECT_NEAR(level(0.45), 0.25f, 0.01f);
    // Just before the end: 0.4999 s is sample 22045 of 22050, still a valid index.
    EXPECT_NEAR(level(0.4999), 0.0f, 0.01f);
}

TEST(AudioSynthesisTest, EdgesLongerThanTheNoteShrinkToFitAndStillEndAtZero) {
    SynthParams params = Tone(SynthParams::Wave::Sine, 1000, 1000, 0.02f);
    // Attack and release ask for 0.1 s together, five times the 0.02 s note. The note keeps its
    // length of 882 samples, and the edges give way.
    params.attack = 0.05f;
    params.release = 0.05f;
    const AudioClip clip = SoundSynthesizer::Synthesize("short", params);
    EXPECT_EQ(clip.SampleCount(), 882);
    EXPECT_GT(Peak(clip), 0.05f);
    EXPECT_EQ(clip.Samples().back(), 0.0f);
}

TEST(AudioSynthesisTest, FrequencySlidesEvenlyInPitch) {
    // 200 Hz to 800 Hz over one second, two octaves: the frequency at time t is 200 * 4^t, and a
    // sine crosses zero twice per period.
    const AudioClip up =
        SoundSynthesizer::Synthesize("up", Tone(SynthParams::Wave::Sine, 200, 800, 1.0f));
    // The integral of 200 * 4^t over the window gives the number of periods, and doubling it gives
    // the crossings: about 49 for 0.1 to 0.2 s and 130 for 0.8 to 0.9 s. A slide linear in hertz
    // would give about 58 and 142, well outside the tolerance of 2.
    auto expected = [](double from, double to) {
        return 2.0 * 200.0 * (std::pow(4.0, to) - std::pow(4.0, from)) / std::log(4.0);
    };
    EXPECT_NEAR(ZeroCrossings(up, 0.1, 0.2), expected(0.1, 0.2), 2.0);
    EXPECT_NEAR(ZeroCrossings(up, 0.8, 0.9), expected(0.8, 0.9), 2.0);

    const AudioClip down =
        SoundSynthesizer::Synthesize("down", Tone(SynthParams::Wave::Sine, 800, 200, 1.0f));
    // 800 * 4^-t: the same windows, mirrored.
    EXPECT_NEAR(ZeroCrossings(down, 0.1, 0.2), expected(0.8, 0.9), 2.0);
    // 800 * 4^-t equals 200 * 4^(1-t), so the window from 0.8 to 0.9 s falling matches the one
    // from 0.1 to 0.2 s rising.
    EXPECT_NEAR(ZeroCrossings(down, 0.8, 0.9), expected(0.1, 0.2), 2.0);
}

TEST(AudioSynthesisTest, StepsPlayOneNotePerStepAtItsInterval) {
    SynthParams params = Tone(SynthParams::Wave::Sine, 400, 400, 0.1f);
    // Steps are semitones above the base pitch, so 12 doubles the frequency and 24 quadruples it:
    // 400, 800 and 1600 Hz.
    params.steps = {0, 12, 24};
    params.stepInterval = 0.2f;
    const AudioClip clip = SoundSynthesizer::Synthesize("arpeggio", params);
    // The last note starts at 2 * 0.2 s and lasts 0.1 s, so the clip is 0.5 s long with no
    // trailing gap.
    EXPECT_NEAR(clip.Length(), 0.5f, 1e-4f);
    // Notes an octave apart: twice the crossings each step, and silence between the notes.
    EXPECT_NEAR(ZeroCrossings(clip, 0.02, 0.08), 48, 2);
    // Each window is 0.06 s and stays 0.02 s inside its note. At 800 Hz that is 48 periods, or 96
    // crossings.
    EXPECT_NEAR(ZeroCrossings(clip, 0.22, 0.28), 96, 2);
    EXPECT_NEAR(ZeroCrossings(clip, 0.42, 0.48), 192, 2);
    // 0.15 s lies in the gap between the first note, which ends at 0.1 s, and the second, which
    // starts at 0.2 s.
    EXPECT_EQ(clip.Samples()[static_cast<size_t>(0.15 * AudioClip::kSampleRate)], 0.0f);
}

TEST(AudioSynthesisTest, OverlappingNotesAreBroughtBackBelowFullScale) {
    SynthParams params = Tone(SynthParams::Wave::Square, 300, 300, 0.2f);
    params.volume = 1.0f;
    params.steps = {0, 0, 0};
    // With no interval the three equal notes start together and add up to a peak of 3, which has
    // to come back to 1.
    params.stepInterval = 0.0f;
    const AudioClip chord = SoundSynthesizer::Synthesize("chord", params);
    EXPECT_NEAR(Peak(chord), 1.0f, 1e-6f);
}

TEST(AudioSynthesisTest, NoiseIsTheSameOnEveryRun) {
    const SynthParams params = Tone(SynthParams::Wave::Noise, 5000, 2000, 0.05f);
    const AudioClip a = SoundSynthesizer::Synthesize("a", params);
    const AudioClip b = SoundSynthesizer::Synthesize("b", params);
    // The clips have different names, so this also shows that the name does not affect the noise.
    EXPECT_EQ(a.Samples(), b.Samples());
}

TEST(AudioSynthesisTest, BadRecipesNameTheFileAndTheField) {
    // Each entry is one clip object with a single fault, paired with a piece of the message it
    // must cause.
    struct Case {
        const char* clip;
        const char* error;
    };
    const Case cases[] = {
        {R"({"name": "x", "wave": "organ", "startFrequency": 440, "duration": 0.1,
             "volume": 0.5, "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}})",
         "clips[0].wave must be sine, square, triangle, saw or noise, got \"organ\""},
        {R"({"name": "x", "wave": "sine", "startFrequency": 0, "duration": 0.1,
             "volume": 0.5, "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}})",
         "clips[0].startFrequency"},
        {R"({"name": "x", "wave": "sine", "startFrequency": 440, "duration": 0.1,
             "volume": 0.5})",
         "missing field \"clips[0].envelope\""},
        {R"({"name": "x", "wave": "sine", "startFrequency": 440, "duration": 0.1, "volume": 0.5,
             "steps": [0, 99], "stepInterval": 0.1,
             "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}})",
         "clips[0].steps must stay within"},
        {R"({"name": "x", "file": "missing.wav"})", "clips[0].file cannot be used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // The clip is wrapped in a one-entry array, which is why the messages name it clips[0].
        engine::ContentReader reader = engine::ContentReader::FromText(
            std::string(R"({"clips": [)") + c.clip + "]}", "sounds.json");
        engine::AudioClipLibrary library;
        library.Read(reader.Root(), "/nonexistent");
        EXPECT_FALSE(reader.Ok());
        // A reverse search limited to position 0 tests for a prefix, so the message must begin
        // with the file name.
        EXPECT_EQ(reader.Error().rfind("sounds.json: ", 0), 0u) << reader.Error();
        EXPECT_NE(reader.Error().find(c.error), std::string::npos) << reader.Error();
    }
}

namespace {

// Recipes that differ only in name and frequency, so a clip stored under the wrong name shows up
// as different samples.
std::string SineClip(const std::string& name, int frequency) {
    return R"({"name": ")" + name + R"(", "wave": "sine", "startFrequency": )" +
           std::to_string(frequency) +
           R"(, "duration": 0.2, "volume": 0.5,
              "envelope": {"attack": 0.01, "decay": 0, "sustain": 1, "release": 0.05}})";
}

}  // namespace

// The clips of a file are made together; each must be the one its own recipe makes alone, and
// a name taken by a clip still being made is refused like any other.
TEST(AudioSynthesisTest, ClipsMadeTogetherMatchTheirRecipesAndANameIsUsedOnce) {
    const std::vector<std::pair<std::string, int>> recipes{{"a", 220}, {"b", 330}, {"c", 440},
                                                           {"d", 550}, {"e", 660}, {"f", 770}};
    std::string clips;
    for (const auto& [name, frequency] : recipes) {
        clips += SineClip(name, frequency) + ",";
    }
    // The repeated name goes last without a comma, which also closes the list as valid JSON. Its
    // 880 Hz differs from the first "c" at 440 Hz, so the comparison below shows that the first
    // one is kept.
    clips += SineClip("c", 880);
    engine::ContentReader reader =
        engine::ContentReader::FromText(R"({"clips": [)" + clips + "]}", "sounds.json");
    engine::AudioClipLibrary library;
    library.Read(reader.Root(), "/nonexistent");
    EXPECT_NE(reader.Error().find("\"c\" is used by another clip"), std::string::npos)
        << reader.Error();
    // The refused duplicate costs only itself: the six other clips are still in the library.
    ASSERT_EQ(library.Count(), static_cast<int>(recipes.size()));
    for (const auto& [name, frequency] : recipes) {
        SCOPED_TRACE(name);
        engine::ContentReader alone = engine::ContentReader::FromText(
            R"({"clips": [)" + SineClip(name, frequency) + "]}", "sounds.json");
        engine::AudioClipLibrary single;
        single.Read(alone.Root(), "/nonexistent");
        ASSERT_NE(library.Find(name), nullptr);
        ASSERT_NE(single.Find(name), nullptr);
        EXPECT_EQ(library.Find(name)->Samples(), single.Find(name)->Samples());
    }
}

TEST(AudioSynthesisTest, TheGamesSoundsLoadShortAndAudible) {
    engine::AudioSystem audio;
    const std::string error =
        audio.LoadContent(std::filesystem::path(TIERFALL_CONTENT_DIR) / "sounds" / "sounds.json");
    ASSERT_EQ(error, "");
    EXPECT_GE(audio.Mixer().FindGroup("Sound"), 0);
    // The values do not matter here; GetFloat returning true shows that the mixer has both
    // parameters.
    float decibels = 1.0f;
    EXPECT_TRUE(audio.Mixer().GetFloat("SoundVolume", decibels));
    EXPECT_TRUE(audio.Mixer().GetFloat("MusicVolume", decibels));
    for (const char* name : {"Click", "PopupShow", "ViewOpen", "ViewClose"}) {
        SCOPED_TRACE(name);
        auto clip = audio.Clips().Find(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(Peak(*clip), 0.1f);
        // Interface sounds have to stay short, so a longer replacement in the content fails here,
        // and the click has a tighter range below.
        EXPECT_LT(clip->Length(), 0.3f);
    }
    const float click = audio.Clips().Find("Click")->Length();
    EXPECT_GE(click, 0.03f);
    EXPECT_LE(click, 0.06f);
}

}  // namespace
