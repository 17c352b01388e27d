// The two volume rows of the settings view: a slider and a mute button each, for the effects
// ("SoundVolume") and for the music ("MusicVolume"). Every slider value reaches the mixer
// parameter of the same name as 20·log10(v) decibels and is saved under that name; a value at or
// below the mute threshold shows the button muted. The mute button moves the slider (to 0, or
// back to where it was when muted) over a short tween on real time, so the button's look, the
// mixer and the saved value follow every step, also while the view holds the game paused.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioMixer;
class PreferenceStore;
class Slider;
}  // namespace engine

namespace UI::Buttons {
class SoundButton;
}

class SaveCheck;

namespace UI::Settings {

class SoundSettings : public engine::Component {
public:
    // The saved keys and the mixer's parameters share these names.
    static constexpr const char* MUSIC_VOLUME = "MusicVolume";
    static constexpr const char* SOUND_VOLUME = "SoundVolume";

    // The saved volumes against what play saves: each, when saved, a float from 0 (silence) to
    // 1 (the mixer at 0 dB), the sliders' whole range.
    static void CheckSave(SaveCheck& check);

    struct Settings {
        // Real seconds of the slider's move when a mute button is pressed.
        float valueJumpDuration = 0.0f;
        // Slider values at or below it count as muted.
        float muteThreshold = 0.0f;
    };

    SoundSettings(engine::AudioMixer& mixer, Buttons::SoundButton& soundButton,
                  Buttons::SoundButton& musicButton, engine::Slider& soundSlider,
                  engine::Slider& musicSlider, Settings settings);

    // Listens to both buttons and sliders and initializes the buttons. Called by the settings
    // view as it loads.
    void Initialize();
    // Brings the saved volumes back (the sliders' own values when none are saved) and sets the
    // mixer from them. Called on the first frame, once every manager is up.
    void LoadVolume();

    // The decibels of a slider value: 20·log10(v), and the mixer's silence for 0 (or anything
    // not above it), where the logarithm would give -infinity.
    static float ToDecibels(float value);

    const Buttons::SoundButton& SoundButton() const { return *sound_.button; }
    const Buttons::SoundButton& MusicButton() const { return *music_.button; }

    void OnDestroy() override;

private:
    // One row: the same rules hold for the effects and the music.
    struct Channel {
        Channel(const char* name, Buttons::SoundButton& button, engine::Slider& slider)
            : name(name), button(&button), slider(&slider) {}

        const char* name;
        Buttons::SoundButton* button;
        engine::Slider* slider;
        // The slider value an unmute goes back to.
        float previousVolume = 0.0f;
        engine::Tween tween;
        engine::ScopedConnection muted;
        engine::ScopedConnection unmuted;
        engine::ScopedConnection valueChanged;
    };

    void Listen(Channel& channel);
    void OnVolumeChanged(Channel& channel, float value);
    void ToggledToMuted(Channel& channel);
    void Unmuted(Channel& channel);
    void LerpTo(Channel& channel, float target);
    void SetMixerVolume(const char* name, float value);

    engine::AudioMixer& mixer_;
    engine::PreferenceStore& prefs_;
    Settings settings_;
    Channel sound_;
    Channel music_;
};

}  // namespace UI::Settings
