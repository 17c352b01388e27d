/*
 * Keeps slider, button, mixer and saved value of both volume rows in step, with the slider as the
 * source. A mute button only starts a tween on its slider; the slider's change event then updates
 * the button's look, the mixer and the store, just as a drag does. Initialize must come before
 * LoadVolume, so that the loaded values reach the buttons too.
 */
#include "game/UI/Settings/SoundSettings.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Slider.h"
#include "game/Systems/SaveCheck.h"
#include "game/UI/Buttons/SoundButton.h"

namespace UI::Settings {

SoundSettings::SoundSettings(engine::AudioMixer& mixer, Buttons::SoundButton& soundButton,
                             Buttons::SoundButton& musicButton, engine::Slider& soundSlider,
                             engine::Slider& musicSlider, Settings settings)
    : mixer_(mixer),
      prefs_(engine::Runtime::Current().Prefs()),
      settings_(settings),
      sound_(SOUND_VOLUME, soundButton, soundSlider),
      music_(MUSIC_VOLUME, musicButton, musicSlider) {}

void SoundSettings::Initialize() {
    Listen(sound_);
    Listen(music_);
    sound_.button->Initialize();
    music_.button->Initialize();
}

// The handlers keep a reference to the channel, which is a member of this component and also owns
// the connections.
void SoundSettings::Listen(Channel& channel) {
    channel.muted =
        channel.button->OnToggledToMuted.Subscribe([this, &channel] { ToggledToMuted(channel); });
    channel.unmuted =
        channel.button->OnToggledToNormal.Subscribe([this, &channel] { Unmuted(channel); });
    channel.valueChanged = channel.slider->OnValueChanged.Subscribe(
        [this, &channel](float value) { OnVolumeChanged(channel, value); });
}

void SoundSettings::LoadVolume() {
    for (Channel* channel : {&sound_, &music_}) {
        // Taken before the saved values replace the sliders' own, so after a start with a saved
        // volume of 0 an unmute has the slider's original value to go back to.
        channel->previousVolume = channel->slider->Value();
    }
    for (Channel* channel : {&sound_, &music_}) {
        channel->slider->SetValue(prefs_.GetFloat(channel->name, channel->slider->Value()));
    }
    // Also when a slider kept its value, which told no listener.
    for (Channel* channel : {&sound_, &music_}) {
        SetMixerVolume(channel->name, channel->slider->Value());
    }
}

void SoundSettings::CheckSave(SaveCheck& check) {
    for (const char* key : {SOUND_VOLUME, MUSIC_VOLUME}) {
        if (!check.Has(key)) {
            continue;
        }
        const std::optional<float> volume = check.Float(key);
        // Written as a negated range so that NaN, which fails both comparisons, is reported as
        // well.
        if (volume && !(*volume >= 0.0f && *volume <= 1.0f)) {
            check.Problem("\"" + std::string(key) + "\" is " + std::to_string(*volume) +
                          ", a volume is 0 to 1");
        }
    }
}

float SoundSettings::ToDecibels(float value) {
    if (!(value > 0.0f)) {
        return engine::AudioMixer::kSilentDecibels;
    }
    // 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB; the lower bound keeps tiny positive
    // values from falling below the mixer's silence.
    return std::max(20.0f * std::log10(value), engine::AudioMixer::kSilentDecibels);
}

void SoundSettings::OnVolumeChanged(Channel& channel, float value) {
    if (value <= settings_.muteThreshold) {
        channel.button->UpdateToMuted();
    } else {
        channel.button->UpdateToNormal();
    }
    SetMixerVolume(channel.name, value);
}

void SoundSettings::ToggledToMuted(Channel& channel) {
    // Must be read before the tween starts, since its steps overwrite the slider's value.
    channel.previousVolume = channel.slider->Value();
    LerpTo(channel, 0.0f);
}

void SoundSettings::Unmuted(Channel& channel) {
    LerpTo(channel, channel.previousVolume);
}

void SoundSettings::LerpTo(Channel& channel, float target) {
    // A quick second press would otherwise leave two tweens pulling the same slider towards
    // different targets.
    channel.tween.Kill();
    engine::Slider* slider = channel.slider;
    channel.tween = engine::Runtime::Current()
                        .Tweens()
                        .To<float>([slider] { return slider->Value(); },
                                   [slider](float value) { slider->SetValue(value); }, target,
                                   settings_.valueJumpDuration)
                        .SetUpdate(engine::TimeStream::Unscaled)
                        .SetTarget(slider);
}

void SoundSettings::SetMixerVolume(const char* name, float value) {
    mixer_.SetFloat(name, ToDecibels(value));
    // Saves the linear slider value, not the decibels, since LoadVolume puts it straight back into
    // the slider.
    prefs_.SetFloat(name, value);
}

void SoundSettings::OnDestroy() {
    // The tweens run in the tween manager, so they are stopped here before they can go on moving
    // the sliders without this component.
    sound_.tween.Kill();
    music_.tween.Kill();
}

}  // namespace UI::Settings
