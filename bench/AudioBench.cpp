// The cost of sound: mixing one device buffer with many voices playing (the audio thread's work
// per callback) and synthesising every effect of the game at load.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Song.h"
#include "engine/audio/SoundSynthesizer.h"
#include "engine/audio/VoiceMixer.h"

namespace {

constexpr int kBufferFrames = 512;

// Every voice shares this one immutable clip, made before the timed loop so that synthesis stays
// out of the mixing figure.
std::shared_ptr<const engine::AudioClip> Tone() {
    engine::SynthParams params;
    params.wave = engine::SynthParams::Wave::Triangle;
    params.startFrequency = 600.0f;
    params.endFrequency = 900.0f;
    params.duration = 2.0f;
    return std::make_shared<const engine::AudioClip>(
        engine::SoundSynthesizer::Synthesize("tone", params));
}

// The first argument is the number of voices, the second the sample type of the output: 0 for
// float, 1 for 16-bit integers.
void BM_MixBuffer(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const bool shorts = state.range(1) != 0;
    engine::VoiceMixer mixer;
    mixer.SetOutputRate(48000);
    const auto clip = Tone();
    for (int i = 0; i < voices; ++i) {
        engine::VoiceSettings settings;
        settings.clip = clip;
        settings.volume = 0.3f;
        // Gives each voice its own pitch, from 0.90 for the first to 1.53 for the 64th.
        settings.pitch = 0.9f + 0.01f * static_cast<float>(i);
        // Looping keeps the load steady: the two-second clip would otherwise run out during a long
        // measurement.
        settings.loop = true;
        mixer.Start(static_cast<engine::VoiceId>(i + 1), settings);
    }
    std::vector<float> floats(kBufferFrames * engine::VoiceMixer::kChannels);
    std::vector<int16_t> ints(kBufferFrames * engine::VoiceMixer::kChannels);
    for (auto _ : state) {
        if (shorts) {
            mixer.Render(ints.data(), kBufferFrames);
            benchmark::DoNotOptimize(ints.data());
        } else {
            mixer.Render(floats.data(), kBufferFrames);
            benchmark::DoNotOptimize(floats.data());
        }
    }
    // Items are frames, not samples, so the reported rate divided by 48000 tells how many times
    // faster than playback the mixing runs.
    state.SetItemsProcessed(state.iterations() * kBufferFrames);
}
BENCHMARK(BM_MixBuffer)->ArgsProduct({{1, 16, 64}, {0, 1}});

void BM_LoadGameSounds(benchmark::State& state) {
    const auto file = std::filesystem::path(TIERFALL_CONTENT_DIR) / "sounds" / "sounds.json";
    for (auto _ : state) {
        // Built anew in each iteration so that every load starts from an empty system; its
        // construction and destruction are timed too.
        engine::AudioSystem audio;
        benchmark::DoNotOptimize(audio.LoadContent(file));
    }
}
BENCHMARK(BM_LoadGameSounds)->Unit(benchmark::kMillisecond);


// The background song rendered into its clip, as the music player's worker does once a game
// with a sound device starts.
void BM_RenderTheme(benchmark::State& state) {
    // Loading stays outside the loop, so only Render is timed.
    auto song = engine::Song::Load(std::filesystem::path(TIERFALL_CONTENT_DIR) / "sounds" /
                                   "theme.json");
    if (!song.Ok()) {
        state.SkipWithError(song.Error().c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(song.Value().Render("Music"));
    }
    // Puts the song's length beside the render time for comparison.
    state.counters["seconds"] = song.Value().Seconds();
}
BENCHMARK(BM_RenderTheme)->Unit(benchmark::kMillisecond);

}  // namespace
