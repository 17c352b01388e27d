/*
 * Keeps a list of voices, oldest first, and sums them into an output buffer. Start appends a voice
 * with its settings clamped; Render or Advance then moves its position and marks it ended when it
 * has played out or been stopped. An ended voice is skipped but keeps its slot until CollectEnded
 * removes it and reports its id, so that call has to be made regularly. Setters only store new
 * values, which the next Render picks up.
 */
#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Identity below the knee, then a tanh bend that meets full scale only at infinity: loud mixes
// are squeezed instead of clipped, and the slope is continuous at the knee.
float SoftLimit(float x) {
    const float level = std::fabs(x);
    if (level <= VoiceMixer::kLimiterKnee) {
        return x;
    }
    const float room = 1.0f - VoiceMixer::kLimiterKnee;
    // A level of 1.0 has room 0.2 and gives 0.8 + 0.2 * tanh(1), about 0.95.
    const float bent =
        VoiceMixer::kLimiterKnee + room * std::tanh((level - VoiceMixer::kLimiterKnee) / room);
    return std::copysign(bent, x);
}

float ClampPitch(float pitch) {
    // std::clamp would let NaN through, and the voice's position would then become NaN as well.
    if (std::isnan(pitch)) {
        return 1.0f;
    }
    return std::clamp(pitch, VoiceMixer::kMinPitch, VoiceMixer::kMaxPitch);
}

float ClampVolume(float volume) {
    if (std::isnan(volume)) {
        return 0.0f;
    }
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

VoiceMixer::VoiceMixer() {
    voices_.reserve(kMaxVoices);
    replaced_.reserve(kMaxVoices);
}

void VoiceMixer::SetOutputRate(int framesPerSecond) {
    // At least 1, because MixVoice divides by this rate.
    outputRate_ = std::max(framesPerSecond, 1);
}

void VoiceMixer::Start(VoiceId id, VoiceSettings settings) {
    // Voices that ended but were not collected count here too. The front is the oldest, since new
    // voices go to the back and removal keeps the order.
    if (static_cast<int>(voices_.size()) >= kMaxVoices) {
        replaced_.push_back(voices_.front().id);
        voices_.erase(voices_.begin());
    }
    settings.volume = ClampVolume(settings.volume);
    settings.pitch = ClampPitch(settings.pitch);
    Voice voice;
    voice.id = id;
    voice.settings = std::move(settings);
    // A voice without samples is ended from the start: Advance and MixVoice use the clip unchecked
    // and take fmod by its length. Its id still comes out of CollectEnded.
    voice.ended = voice.settings.clip == nullptr || voice.settings.clip->SampleCount() == 0;
    // Starting at the target keeps the first buffer from ramping up from zero.
    voice.appliedGain = TargetGain(voice);
    voices_.push_back(std::move(voice));
}

void VoiceMixer::Stop(VoiceId id) {
    // A second Stop during the fade is ignored; restarting the count would make the level jump
    // back up.
    if (Voice* voice = Find(id); voice != nullptr && voice->fadeLeft < 0) {
        voice->fadeLeft = kStopFadeFrames;
    }
}

void VoiceMixer::SetVolume(VoiceId id, float volume) {
    if (Voice* voice = Find(id)) {
        voice->settings.volume = ClampVolume(volume);
    }
}

void VoiceMixer::SetPitch(VoiceId id, float pitch) {
    if (Voice* voice = Find(id)) {
        voice->settings.pitch = ClampPitch(pitch);
    }
}

void VoiceMixer::SetGroupGain(int group, float gain) {
    if (group < 0) {
        return;
    }
    if (group >= static_cast<int>(groupGains_.size())) {
        // Groups skipped over get gain 1: setting group 3 first leaves 0 to 2 unchanged in level.
        groupGains_.resize(static_cast<size_t>(group) + 1, 1.0f);
    }
    groupGains_[group] = gain;
}

void VoiceMixer::Render(float* out, int frames) {
    if (frames <= 0) {
        return;
    }
    std::fill(out, out + static_cast<ptrdiff_t>(frames) * kChannels, 0.0f);
    for (Voice& voice : voices_) {
        if (!voice.ended) {
            MixVoice(voice, out, frames);
        }
    }
    // The limiter works on the finished sum, as voices that are quiet alone can exceed full scale
    // together.
    for (int i = 0; i < frames * kChannels; ++i) {
        out[i] = SoftLimit(out[i]);
    }
}

void VoiceMixer::Render(int16_t* out, int frames) {
    while (frames > 0) {
        // 1200 frames are rendered as 512, 512 and 176. Each slice is a full Render, so a gain
        // change completes its ramp within the first one.
        const int slice = std::min(frames, kScratchFrames);
        Render(scratch_.data(), slice);
        for (int i = 0; i < slice * kChannels; ++i) {
            out[i] = static_cast<int16_t>(std::lrint(scratch_[i] * 32767.0f));
        }
        out += slice * kChannels;
        frames -= slice;
    }
}

void VoiceMixer::Advance(double seconds) {
    for (Voice& voice : voices_) {
        if (voice.ended) {
            continue;
        }
        if (voice.fadeLeft >= 0) {
            voice.ended = true;
            continue;
        }
        const double length = voice.settings.clip->SampleCount();
        voice.position += seconds * AudioClip::kSampleRate * voice.settings.pitch;
        if (voice.position >= length) {
            if (voice.settings.loop) {
                // Keeps the overshoot, however many loops were passed: position 250 in a clip of
                // 100 samples becomes 50.
                voice.position = std::fmod(voice.position, length);
            } else {
                voice.ended = true;
            }
        }
    }
}

void VoiceMixer::CollectEnded(std::vector<VoiceId>& ended) {
    ended.insert(ended.end(), replaced_.begin(), replaced_.end());
    replaced_.clear();
    for (const Voice& voice : voices_) {
        if (voice.ended) {
            ended.push_back(voice.id);
        }
    }
    std::erase_if(voices_, [](const Voice& voice) { return voice.ended; });
}

bool VoiceMixer::Position(VoiceId id, double& seconds) const {
    const Voice* voice = Find(id);
    if (voice == nullptr) {
        return false;
    }
    seconds = voice->position / AudioClip::kSampleRate;
    return true;
}

VoiceMixer::Voice* VoiceMixer::Find(VoiceId id) {
    for (Voice& voice : voices_) {
        if (voice.id == id) {
            return &voice;
        }
    }
    return nullptr;
}

const VoiceMixer::Voice* VoiceMixer::Find(VoiceId id) const {
    // The cast is harmless because the other Find changes nothing, and the result is const again.
    return const_cast<VoiceMixer*>(this)->Find(id);
}

float VoiceMixer::TargetGain(const Voice& voice) const {
    const int group = voice.settings.group;
    const float groupGain =
        group >= 0 && group < static_cast<int>(groupGains_.size()) ? groupGains_[group] : 1.0f;
    return voice.settings.volume * groupGain;
}

void VoiceMixer::MixVoice(Voice& voice, float* out, int frames) {
    const std::vector<float>& samples = voice.settings.clip->Samples();
    const size_t count = samples.size();
    const double length = static_cast<double>(count);
    // Clip samples per output frame: at pitch 1 and an output rate twice the clip's, this is 0.5.
    const double step =
        static_cast<double>(voice.settings.pitch) * AudioClip::kSampleRate / outputRate_;
    // Gain changes (a volume slider, a group fade) ramp across the buffer so they do not click.
    const float target = TargetGain(voice);
    float gain = voice.appliedGain;
    // Render returns early for zero frames, so this never divides by zero.
    const float gainStep = (target - gain) / static_cast<float>(frames);
    for (int f = 0; f < frames; ++f) {
        // Checked before sampling, so that the index below stays inside the clip.
        if (voice.position >= length) {
            if (!voice.settings.loop) {
                voice.ended = true;
                break;
            }
            voice.position = std::fmod(voice.position, length);
        }
        float fade = 1.0f;
        if (voice.fadeLeft >= 0) {
            // The count lives in the voice, so a fade can span buffers. It runs from 128/128 down
            // to 1/128, and the following frame ends the voice.
            if (voice.fadeLeft == 0) {
                voice.ended = true;
                break;
            }
            fade = static_cast<float>(voice.fadeLeft) / kStopFadeFrames;
            --voice.fadeLeft;
        }
        const auto index = static_cast<size_t>(voice.position);
        const float frac = static_cast<float>(voice.position - static_cast<double>(index));
        const float a = samples[index];
        // The last sample blends toward the first in a loop, which keeps the seam smooth, and
        // toward silence otherwise.
        const float b =
            index + 1 < count ? samples[index + 1] : (voice.settings.loop ? samples[0] : 0.0f);
        // At position 2.25 between samples 0.4 and 0.8 this reads 0.5 before gain and fade.
        const float value = (a + (b - a) * frac) * gain * fade;
        out[f * kChannels] += value;
        out[f * kChannels + 1] += value;
        gain += gainStep;
        voice.position += step;
    }
    // Stores the exact target rather than the summed gain, so rounding errors do not build up over
    // buffers.
    voice.appliedGain = target;
}

}  // namespace engine
