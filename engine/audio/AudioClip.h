// A sound ready to play: mono float samples at the runtime's one sample rate, with a name that
// sound data refers to. Built once at load (synthesised or read from a WAV file) and shared,
// read-only, by every voice that plays it, on the game thread and the audio thread alike.
#pragma once

#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, std::vector<float> samples)
        : name_(std::move(name)), samples_(std::move(samples)) {}

    const std::string& Name() const { return name_; }
    const std::vector<float>& Samples() const { return samples_; }
    int SampleCount() const { return static_cast<int>(samples_.size()); }
    // Seconds at normal pitch.
    float Length() const { return static_cast<float>(samples_.size()) / kSampleRate; }

private:
    std::string name_;
    std::vector<float> samples_;
};

}  // namespace engine
