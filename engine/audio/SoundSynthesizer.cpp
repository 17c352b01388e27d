#include "engine/audio/SoundSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

namespace {

// Envelope times in samples, with attack, decay and release shrunk together when they do not fit
// into the note.
struct Envelope {
    double attack;
    double decay;
    double release;
    double sustain;
    double last;  // index of the note's last sample, where the level reaches zero

    Envelope(const SynthParams& params, int noteSamples) {
        const double rate = AudioClip::kSampleRate;
        attack = std::max<double>(params.attack, SoundSynthesizer::kMinimumEdgeSeconds) * rate;
        decay = std::max<double>(params.decay, 0.0) * rate;
        release = std::max<double>(params.release, SoundSynthesizer::kMinimumEdgeSeconds) * rate;
        sustain = std::clamp<double>(params.sustain, 0.0, 1.0);
        last = std::max(noteSamples - 1, 1);
        const double edges = attack + decay + release;
        if (edges > last) {
            const double shrink = last / edges;
            attack *= shrink;
            decay *= shrink;
            release *= shrink;
        }
    }

    double LevelAt(double i) const {
        double level = sustain;
        if (i < attack) {
            level = i / attack;
        } else if (i < attack + decay) {
            level = 1.0 - (1.0 - sustain) * (i - attack) / decay;
        }
        const double toEnd = last - i;
        if (toEnd < release) {
            level *= std::max(toEnd, 0.0) / release;
        }
        return level;
    }
};

// A small fixed-seed generator: noise must be the same on every run and every machine.
class NoiseSource {
public:
    float Next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>((state_ >> 40) & 0xFFFFFF) / 8388607.5f - 1.0f;
    }

private:
    uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

float WaveAt(SynthParams::Wave wave, double phase) {
    switch (wave) {
        case SynthParams::Wave::Sine:
            return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
        case SynthParams::Wave::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case SynthParams::Wave::Triangle:
            return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        case SynthParams::Wave::Saw:
            return static_cast<float>(2.0 * phase - 1.0);
        case SynthParams::Wave::Noise:
            break;
    }
    return 0.0f;
}

// Adds one note, starting at sample `offset`, into `out`.
void AddNote(const SynthParams& params, float semitones, int offset, int noteSamples,
             std::vector<float>& out) {
    const Envelope envelope(params, noteSamples);
    const double rate = AudioClip::kSampleRate;
    const double transpose = std::exp2(semitones / 12.0);
    // Frequencies below 1 Hz would make the slide meaningless (and a zero one infinite).
    const double from = std::max(params.startFrequency, 1.0f);
    const double to = std::max(params.endFrequency, 1.0f);
    const double start = from * transpose;
    const double slide = std::log2(to / from);
    NoiseSource noise;
    float held = noise.Next();
    double phase = 0.0;
    for (int i = 0; i < noteSamples; ++i) {
        const double t = i / rate;
        const double progress = noteSamples > 1 ? static_cast<double>(i) / (noteSamples - 1) : 0.0;
        double octaves = slide * progress;
        if (params.vibratoDepth != 0.0f) {
            octaves += params.vibratoDepth / 12.0 *
                       std::sin(2.0 * std::numbers::pi * params.vibratoRate * t);
        }
        const double frequency = start * std::exp2(octaves);
        float value;
        if (params.wave == SynthParams::Wave::Noise) {
            value = held;
        } else {
            value = WaveAt(params.wave, phase);
        }
        out[offset + i] += value * static_cast<float>(envelope.LevelAt(i)) * params.volume;
        // Noise draws a new value every half period, so its frequency sets how bright it is.
        const double next = phase + frequency / rate;
        if (params.wave == SynthParams::Wave::Noise &&
            std::floor(next * 2.0) != std::floor(phase * 2.0)) {
            held = noise.Next();
        }
        phase = next - std::floor(next);
    }
}

}  // namespace

AudioClip SoundSynthesizer::Synthesize(std::string name, const SynthParams& params) {
    const std::vector<float> single{0.0f};
    const std::vector<float>& steps = params.steps.empty() ? single : params.steps;
    const int noteSamples =
        std::max(1, static_cast<int>(std::lround(params.duration * AudioClip::kSampleRate)));
    const int stepSamples =
        static_cast<int>(std::lround(std::max(params.stepInterval, 0.0f) * AudioClip::kSampleRate));
    const int total = stepSamples * static_cast<int>(steps.size() - 1) + noteSamples;
    std::vector<float> samples(static_cast<size_t>(total), 0.0f);
    for (size_t k = 0; k < steps.size(); ++k) {
        AddNote(params, steps[k], stepSamples * static_cast<int>(k), noteSamples, samples);
    }
    // Overlapping notes may add up above full scale; bring the peak back rather than clip.
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    if (peak > 1.0f) {
        for (float& s : samples) {
            s /= peak;
        }
    }
    return AudioClip(std::move(name), std::move(samples));
}

}  // namespace engine
