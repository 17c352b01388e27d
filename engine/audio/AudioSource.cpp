/*
 * Turns the source's settings into one voice of the audio system and remembers its id, where 0
 * means none. The id may outlive the voice, since a clip that plays out does not reset it; the
 * system ignores requests for ids it no longer lists.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
    // Clamp would pass NaN on, so it becomes silence here.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (voice_ != 0) {
        System().SetVoiceVolume(voice_, volume_);
    }
}

void AudioSource::SetPitch(float pitch) {
    pitch_ =
        std::isnan(pitch) ? 1.0f : std::clamp(pitch, VoiceMixer::kMinPitch, VoiceMixer::kMaxPitch);
    if (voice_ != 0) {
        System().SetVoicePitch(voice_, pitch_);
    }
}

void AudioSource::Play() {
    Stop();
    if (clip_ == nullptr || !IsActive()) {
        return;
    }
    AudioSystem& system = System();
    VoiceSettings settings;
    settings.clip = clip_;
    settings.volume = volume_;
    settings.pitch = pitch_;
    settings.loop = loop_;
    // The name is looked up at each Play, so a group added later is found by the next one.
    settings.group = system.Mixer().FindGroup(outputGroup_);
    voice_ = system.StartVoice(std::move(settings));
}

void AudioSource::Stop() {
    if (voice_ != 0) {
        System().StopVoice(voice_);
        voice_ = 0;
    }
}

bool AudioSource::IsPlaying() const {
    return voice_ != 0 && System().IsVoicePlaying(voice_);
}

float AudioSource::Time() const {
    return voice_ != 0 ? static_cast<float>(System().VoiceTime(voice_)) : 0.0f;
}

AudioSystem& AudioSource::System() const {
    return Object().GetRuntime().Audio();
}

}  // namespace engine
