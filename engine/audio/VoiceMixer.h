// The voices that are sounding and the mixing of them into the device's buffer: each voice plays
// a clip at its volume times its group's gain, at its pitch (by linear-interpolation resampling),
// once or looping. The game thread starts, stops and adjusts voices; a device's audio thread
// renders. The audio system guards both sides with the backend's lock, and rendering neither
// allocates nor frees, so the audio thread never waits on the heap.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = uint32_t;

struct VoiceSettings {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    // Index of the mixer group, or -1 for none (gain 1).
    int group = -1;
};

class VoiceMixer {
public:
    // Beyond this many voices a new one replaces the oldest, so rendering cost has a bound.
    static constexpr int kMaxVoices = 64;
    static constexpr int kChannels = 2;
    // Pitch is kept in this range: at 0 a voice would never end, and beyond the top the
    // resampler would skip most of the clip.
    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 8.0f;
    // A stopped voice fades out over this many output frames (about 3 ms) instead of clicking.
    static constexpr int kStopFadeFrames = 128;
    // Levels up to here pass unchanged; above it they bend smoothly toward full scale.
    static constexpr float kLimiterKnee = 0.8f;

    VoiceMixer();

    // The device's frame rate; clips are resampled to it as they play.
    void SetOutputRate(int framesPerSecond);
    int OutputRate() const { return outputRate_; }

    void Start(VoiceId id, VoiceSettings settings);
    // Fades the voice out; it ends when the fade is over (at once when only advanced).
    void Stop(VoiceId id);
    void SetVolume(VoiceId id, float volume);
    void SetPitch(VoiceId id, float pitch);
    void SetGroupGain(int group, float gain);

    // Interleaved stereo, overwritten with the mix of every voice, limited to [-1, 1].
    void Render(float* out, int frames);
    void Render(int16_t* out, int frames);
    // Moves every voice on by `seconds` without producing sound: the silent backend's clock.
    void Advance(double seconds);

    // Removes the voices that have ended (played out, stopped, or replaced) and appends their ids
    // to `ended`.
    void CollectEnded(std::vector<VoiceId>& ended);
    // The playback position in clip seconds; false for a voice that is not here.
    bool Position(VoiceId id, double& seconds) const;
    int VoiceCount() const { return static_cast<int>(voices_.size()); }

private:
    struct Voice {
        VoiceId id = 0;
        VoiceSettings settings;
        double position = 0.0;  // in clip samples
        float appliedGain = 0.0f;
        int fadeLeft = -1;  // frames of the stop fade left; -1 while not stopping
        bool ended = false;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    float TargetGain(const Voice& voice) const;
    void MixVoice(Voice& voice, float* out, int frames);

    std::vector<Voice> voices_;
    std::vector<float> groupGains_;
    std::vector<VoiceId> replaced_;
    // Float scratch for the int16 path, rendered a slice at a time.
    static constexpr int kScratchFrames = 512;
    std::array<float, kScratchFrames * kChannels> scratch_{};
    int outputRate_ = AudioClip::kSampleRate;
};

}  // namespace engine
