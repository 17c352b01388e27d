/*
 * Turns a content entry into SynthParams, checking names and ranges on the way. ReadSynthParams
 * reads the shared voice first and goes on to pitch, length and steps only if the entry has not
 * failed. Problems are recorded on the entry instead of being returned, so params can come back
 * partly filled and a caller has to ask the entry whether they are usable.
 */
#include "engine/audio/SynthReader.h"

#include <string>

#include "engine/content/ContentObject.h"

namespace engine {

namespace {

// Limits that keep a recipe audible and its clip small: nothing past the top of hearing, no
// effect longer than ten seconds, no step beyond four octaves.
constexpr float kMinFrequency = 1.0f;
constexpr float kMaxFrequency = 20000.0f;
constexpr float kMaxDuration = 10.0f;
constexpr float kMaxSemitones = 48.0f;
constexpr int kMaxSteps = 16;

bool ReadWave(const ContentObject& entry, SynthParams::Wave& wave) {
    const std::string text = entry.ReadText("wave");
    // Stops on an earlier failure, so that the shape message below is not added on top of it.
    if (entry.Failed()) {
        return false;
    }
    static const std::pair<const char*, SynthParams::Wave> kWaves[] = {
        {"sine", SynthParams::Wave::Sine},
        {"square", SynthParams::Wave::Square},
        {"triangle", SynthParams::Wave::Triangle},
        {"saw", SynthParams::Wave::Saw},
        {"noise", SynthParams::Wave::Noise}};
    for (const auto& [name, value] : kWaves) {
        if (text == name) {
            wave = value;
            return true;
        }
    }
    entry.Fail("wave", "must be sine, square, triangle, saw or noise, got \"" + text + "\"");
    return false;
}

}  // namespace

void ReadSynthVoice(const ContentObject& entry, SynthParams& params) {
    if (!ReadWave(entry, params.wave)) {
        return;
    }
    params.volume = entry.ReadFloat("volume", {0.0f, 1.0f});
    const ContentObject envelope = entry.ReadObject("envelope");
    params.attack = envelope.ReadFloat("attack", {0.0f, kMaxDuration});
    params.decay = envelope.ReadFloat("decay", {0.0f, kMaxDuration});
    params.sustain = envelope.ReadFloat("sustain", {0.0f, 1.0f});
    params.release = envelope.ReadFloat("release", {0.0f, kMaxDuration});
    // Without this key both vibrato fields keep what the caller passed in; in a fresh SynthParams
    // that is depth 0, no vibrato.
    if (entry.Has("vibrato")) {
        const ContentObject vibrato = entry.ReadObject("vibrato");
        params.vibratoRate = vibrato.ReadFloat("rate", {0.0f, 100.0f});
        params.vibratoDepth = vibrato.ReadFloat("depth", {0.0f, 12.0f});
    }
}

SynthParams ReadSynthParams(const ContentObject& entry) {
    SynthParams params;
    ReadSynthVoice(entry, params);
    if (entry.Failed()) {
        return params;
    }
    params.startFrequency = entry.ReadFloat("startFrequency", {kMinFrequency, kMaxFrequency});
    // A missing end frequency copies the start, which makes the synthesizer's slide log2(1) = 0, a
    // steady pitch.
    params.endFrequency = entry.Has("endFrequency")
                              ? entry.ReadFloat("endFrequency", {kMinFrequency, kMaxFrequency})
                              : params.startFrequency;
    params.duration = entry.ReadFloat("duration", {0.001f, kMaxDuration});
    if (entry.Has("steps")) {
        params.steps = entry.ReadFloatArray("steps");
        // Fail does not leave the function: the remaining checks and reads still run after a bad
        // count.
        if (params.steps.empty() || static_cast<int>(params.steps.size()) > kMaxSteps) {
            entry.Fail("steps", "must hold 1 to " + std::to_string(kMaxSteps) + " notes");
        }
        for (float step : params.steps) {
            // At the limit of 48 a 440 Hz start is raised 16 times, to 7040 Hz.
            if (step < -kMaxSemitones || step > kMaxSemitones) {
                entry.Fail("steps", "must stay within 48 semitones of the start frequency");
            }
        }
        params.stepInterval = entry.ReadFloat("stepInterval", {0.0f, kMaxDuration});
    }
    return params;
}

}  // namespace engine
