// The settings' volume rows and language row, built by hand on a runtime of their own: the
// slider and mute rules, the mixer's decibels, the saved keys and the language's wrap-around.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/SaveCheck.h"
#include "game/UI/Buttons/ButtonSettings.h"
#include "game/UI/Buttons/PressableButton.h"
#include "game/UI/Buttons/SoundButton.h"
#include "game/UI/LocalizedLabel.h"
#include "game/UI/Settings/LanguageSelector.h"
#include "game/UI/Settings/SoundSettings.h"

namespace {

using UI::Buttons::PressableButton;
using UI::Buttons::SoundButton;
using UI::Settings::LanguageSelector;
using UI::Settings::SoundSettings;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kThreshold = 0.05f;
constexpr float kJump = 0.3f;

engine::Sprite Named(const char* name) {
    engine::Sprite sprite;
    sprite.name = name;
    return sprite;
}

// Two volume rows as the settings view has them: a slider (0.0001 to 1, or from 0) and a mute
// button with a face and a depth image each, on a mixer with the game's two groups.
class VolumeRows {
public:
    explicit VolumeRows(float sliderMin = 0.0001f, float soundValue = 0.8f,
                        float musicValue = 0.6f) {
        engine::AudioMixer& mixer = runtime.Audio().Mixer();
        mixer.AddGroup("Sound", SoundSettings::SOUND_VOLUME);
        mixer.AddGroup("Music", SoundSettings::MUSIC_VOLUME);
        soundSlider = &MakeSlider("Sound Slider", sliderMin, soundValue);
        musicSlider = &MakeSlider("Music Slider", sliderMin, musicValue);
        soundButton = &MakeButton("Sound Button");
        musicButton = &MakeButton("Music Button");
        settings = &root.AddComponent<SoundSettings>(mixer, *soundButton, *musicButton,
                                                     *soundSlider, *musicSlider,
                                                     SoundSettings::Settings{kJump, kThreshold});
        settings->Initialize();
    }

    // A click on a mute button, as its pressable button reports one.
    static void Click(SoundButton& button) { button.Button().OnClick.Raise(); }

    float Decibels(const char* name) {
        float decibels = 1.0f;
        EXPECT_TRUE(runtime.Audio().Mixer().GetFloat(name, decibels));
        return decibels;
    }
    float Gain(const char* group) {
        engine::AudioMixer& mixer = runtime.Audio().Mixer();
        return mixer.GroupGain(mixer.FindGroup(group));
    }
    // Real time on with the game paused, as while the settings view is open.
    void StepPaused(float seconds) {
        runtime.GetTime().SetTimeScale(0.0f);
        for (float t = 0.0f; t < seconds; t += kFrame) {
            runtime.Step(kFrame);
        }
    }
    static std::string Face(const SoundButton& button) {
        return button.Object().Find("Icon")->GetComponent<engine::Image>()->sprite->name;
    }

    engine::Runtime runtime{{.echoLog = false}};
    GameSession& session = runtime.CreateObject("Game Session").AddComponent<GameSession>();
    UI::Buttons::ButtonSettings buttonSettings;
    engine::SceneObject& root = runtime.CreateObject("Settings");
    engine::Slider* soundSlider = nullptr;
    engine::Slider* musicSlider = nullptr;
    SoundButton* soundButton = nullptr;
    SoundButton* musicButton = nullptr;
    SoundSettings* settings = nullptr;

private:
    engine::Slider& MakeSlider(const char* name, float min, float value) {
        auto& slider = runtime.CreateObject(name, &root).AddComponent<engine::Slider>();
        slider.SetRange(min, 1.0f);
        slider.SetValueWithoutNotify(value);
        return slider;
    }
    SoundButton& MakeButton(const char* name) {
        engine::SceneObject& object = runtime.CreateObject(name, &root);
        SoundButton::Looks looks;
        looks.depthGraphic = &object.AddComponent<engine::Image>();
        looks.faceGraphic = &runtime.CreateObject("Icon", &object).AddComponent<engine::Image>();
        looks.normalFaceSprite = Named("normal face");
        looks.mutedFaceSprite = Named("muted face");
        looks.normalDepthSprite = Named("normal depth");
        looks.mutedDepthSprite = Named("muted depth");
        looks.faceGraphic->sprite = looks.normalFaceSprite;
        looks.depthGraphic->sprite = looks.normalDepthSprite;
        auto& pressable = object.AddComponent<PressableButton>(buttonSettings);
        return object.AddComponent<SoundButton>(pressable, looks);
    }
};

TEST(SoundSettingsTest, SliderValuesReachTheMixerAsDecibelsAndZeroAsSilence) {
    struct Case {
        float value;
        float decibels;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : std::vector<Case>{{1.0f, 0.0f},
                                           {0.1f, -20.0f},
                                           {0.01f, -40.0f},
                                           {0.0001f, -80.0f},
                                           {0.0f, engine::AudioMixer::kSilentDecibels},
                                           {-0.5f, engine::AudioMixer::kSilentDecibels},
                                           {nan, engine::AudioMixer::kSilentDecibels}}) {
        const float decibels = SoundSettings::ToDecibels(c.value);
        EXPECT_TRUE(std::isfinite(decibels)) << c.value;
        EXPECT_NEAR(decibels, c.decibels, 1e-4f) << c.value;
    }

    // A slider that reaches 0 silences its group instead of handing the mixer -infinity.
    VolumeRows rows(/*sliderMin=*/0.0f);
    rows.settings->LoadVolume();
    rows.soundSlider->SetValue(0.1f);
    EXPECT_NEAR(rows.Decibels(SoundSettings::SOUND_VOLUME), -20.0f, 1e-4f);
    EXPECT_NEAR(rows.Gain("Sound"), 0.1f, 1e-5f);
    rows.soundSlider->SetValue(0.0f);
    EXPECT_EQ(rows.Decibels(SoundSettings::SOUND_VOLUME), engine::AudioMixer::kSilentDecibels);
    EXPECT_EQ(rows.Gain("Sound"), 0.0f);
    EXPECT_EQ(rows.runtime.Prefs().GetFloat(SoundSettings::SOUND_VOLUME, -1.0f), 0.0f);
    // The other row keeps its own volume.
    EXPECT_NEAR(rows.Gain("Music"), 0.6f, 1e-5f);
}

TEST(SoundSettingsTest, MuteTweensTheSliderOnRealTimeWhileThePauseHoldsAndUnmuteRestoresIt) {
    VolumeRows rows;
    rows.settings->LoadVolume();
    rows.soundSlider->SetValue(0.5f);

    VolumeRows::Click(*rows.soundButton);
    // Every step of the move passes through the slider rule: the look turns muted exactly when
    // the value crosses the threshold, and the mixer follows each value.
    bool crossed = false;
    for (float t = 0.0f; t < kJump + 0.1f; t += kFrame) {
        rows.StepPaused(kFrame);
        const float value = rows.soundSlider->Value();
        EXPECT_EQ(rows.soundButton->Muted(), value <= kThreshold) << "at " << value;
        EXPECT_NEAR(rows.Decibels(SoundSettings::SOUND_VOLUME), SoundSettings::ToDecibels(value),
                    1e-4f);
        crossed = crossed || rows.soundButton->Muted();
    }
    EXPECT_TRUE(crossed);
    EXPECT_FLOAT_EQ(rows.soundSlider->Value(), 0.0001f) << "the slider's bottom";
    EXPECT_EQ(VolumeRows::Face(*rows.soundButton), "muted face");
    EXPECT_EQ(rows.soundButton->Button().Object().GetComponent<engine::Image>()->sprite->name,
              "muted depth");
    EXPECT_EQ(rows.Gain("Sound"), 0.0f);
    EXPECT_FALSE(rows.musicButton->Muted());

    // Unmute goes back to the value the mute press found, with the normal look.
    VolumeRows::Click(*rows.soundButton);
    rows.StepPaused(kJump + 0.1f);
    EXPECT_FLOAT_EQ(rows.soundSlider->Value(), 0.5f);
    EXPECT_FALSE(rows.soundButton->Muted());
    EXPECT_EQ(VolumeRows::Face(*rows.soundButton), "normal face");
    EXPECT_FLOAT_EQ(rows.runtime.Prefs().GetFloat(SoundSettings::SOUND_VOLUME), 0.5f);
}

TEST(SoundSettingsTest, ASliderDraggedBelowTheThresholdUnmutesToTheValueOfTheLastMutePress) {
    // Never pressed: the unmute goes back to the slider's own value at load.
    {
        VolumeRows rows;
        rows.settings->LoadVolume();
        rows.musicSlider->SetValue(0.01f);
        EXPECT_TRUE(rows.musicButton->Muted());
        VolumeRows::Click(*rows.musicButton);
        rows.StepPaused(kJump + 0.1f);
        EXPECT_FLOAT_EQ(rows.musicSlider->Value(), 0.6f);
        EXPECT_FALSE(rows.musicButton->Muted());
    }
    // Pressed at 0.3, unmuted, then dragged down by hand: the unmute restores 0.3, not the value
    // the hand left before going below the threshold.
    {
        VolumeRows rows;
        rows.settings->LoadVolume();
        rows.musicSlider->SetValue(0.3f);
        VolumeRows::Click(*rows.musicButton);
        rows.StepPaused(kJump + 0.1f);
        VolumeRows::Click(*rows.musicButton);
        rows.StepPaused(kJump + 0.1f);
        rows.musicSlider->SetValue(0.9f);
        rows.musicSlider->SetValue(0.02f);
        EXPECT_TRUE(rows.musicButton->Muted());
        VolumeRows::Click(*rows.musicButton);
        rows.StepPaused(kJump + 0.1f);
        EXPECT_FLOAT_EQ(rows.musicSlider->Value(), 0.3f);
    }
}

TEST(SoundSettingsTest, LoadVolumeBringsTheSavedVolumesBackAndSetsTheMixerEvenWhenUnchanged) {
    // Nothing saved: the sliders keep their values, which now reach the mixer and the store.
    {
        VolumeRows rows;
        rows.settings->LoadVolume();
        EXPECT_FLOAT_EQ(rows.soundSlider->Value(), 0.8f);
        EXPECT_NEAR(rows.Decibels(SoundSettings::SOUND_VOLUME), 20.0f * std::log10(0.8f), 1e-4f);
        EXPECT_NEAR(rows.Decibels(SoundSettings::MUSIC_VOLUME), 20.0f * std::log10(0.6f), 1e-4f);
        EXPECT_EQ(rows.runtime.Prefs().GetFloat(SoundSettings::SOUND_VOLUME), 0.8f);
        EXPECT_EQ(rows.runtime.Prefs().GetFloat(SoundSettings::MUSIC_VOLUME), 0.6f);
    }
    // Saved values come back onto the sliders, the looks and the mixer.
    {
        VolumeRows rows;
        rows.runtime.Prefs().SetFloat(SoundSettings::SOUND_VOLUME, 0.25f);
        rows.runtime.Prefs().SetFloat(SoundSettings::MUSIC_VOLUME, 0.0001f);
        rows.settings->LoadVolume();
        EXPECT_FLOAT_EQ(rows.soundSlider->Value(), 0.25f);
        EXPECT_FLOAT_EQ(rows.musicSlider->Value(), 0.0001f);
        EXPECT_TRUE(rows.musicButton->Muted());
        EXPECT_FALSE(rows.soundButton->Muted());
        EXPECT_NEAR(rows.Decibels(SoundSettings::SOUND_VOLUME), 20.0f * std::log10(0.25f), 1e-4f);
        EXPECT_EQ(rows.Gain("Music"), 0.0f);
        // The designer value is what an unmute of a row loaded muted goes back to.
        VolumeRows::Click(*rows.musicButton);
        rows.StepPaused(kJump + 0.1f);
        EXPECT_FLOAT_EQ(rows.musicSlider->Value(), 0.6f);
    }
}

// A language row with its two arrows on a table of three languages.
class LanguageRow {
public:
    explicit LanguageRow(std::optional<int> saved = std::nullopt) {
        std::string error;
        EXPECT_TRUE(
            runtime.Texts().LoadText("Term,English,Spanish,German\n"
                                     "SETTINGS,SETTINGS,AJUSTES,EINSTELLUNGEN\n",
                                     "terms.csv", error))
            << error;
        if (saved) {
            runtime.Prefs().SetInt(LanguageSelector::LanguageKey, *saved);
        }
        engine::SceneObject& object = runtime.CreateObject("Language Row");
        auto& left = runtime.CreateObject("Left Arrow", &object)
                         .AddComponent<PressableButton>(buttonSettings);
        auto& right = runtime.CreateObject("Right Arrow", &object)
                          .AddComponent<PressableButton>(buttonSettings);
        selector = &object.AddComponent<LanguageSelector>(left, right);
        engine::SceneObject& title = runtime.CreateObject("Title", &object);
        label = &title.AddComponent<engine::Text>();
        title.AddComponent<LocalizedLabel>(*label, "SETTINGS");
        selector->Initialize();
        leftArrow = &left;
        rightArrow = &right;
    }

    int Saved() { return runtime.Prefs().GetInt(LanguageSelector::LanguageKey, -1); }

    engine::Runtime runtime{{.echoLog = false}};
    GameSession& session = runtime.CreateObject("Game Session").AddComponent<GameSession>();
    UI::Buttons::ButtonSettings buttonSettings;
    LanguageSelector* selector = nullptr;
    PressableButton* leftArrow = nullptr;
    PressableButton* rightArrow = nullptr;
    engine::Text* label = nullptr;
};

TEST(LanguageSelectorTest, ArrowsWrapRoundBothWaysSaveTheIndexAndReRenderVisibleTexts) {
    struct Case {
        const char* name;
        int start;
        std::vector<int> clicks;  // +1 right arrow, -1 left arrow
        int index;
        const char* shown;
    };
    for (const Case& c : std::vector<Case>{
             {"left from the first wraps to the last", 0, {-1}, 2, "EINSTELLUNGEN"},
             {"right from the last wraps to the first", 2, {+1}, 0, "SETTINGS"},
             {"right steps on", 0, {+1}, 1, "AJUSTES"},
             {"a full round comes back", 1, {+1, +1, +1}, 1, "AJUSTES"},
             {"left twice from the first", 0, {-1, -1}, 1, "AJUSTES"},
         }) {
        LanguageRow row(c.start);
        for (int click : c.clicks) {
            (click > 0 ? row.rightArrow : row.leftArrow)->OnClick.Raise();
        }
        EXPECT_EQ(row.selector->CurrentLanguage(), c.index) << c.name;
        EXPECT_EQ(row.Saved(), c.index) << c.name;
        EXPECT_EQ(row.runtime.Texts().CurrentLanguage(),
                  row.runtime.Texts().Languages()[static_cast<size_t>(c.index)])
            << c.name;
        EXPECT_EQ(row.label->text, c.shown) << c.name;
    }
}

TEST(LanguageSelectorTest, AStartWithoutAValidSavedIndexKeepsOrFallsBackAndSaves) {
    // Nothing saved: the service's current language stays and its index is saved.
    {
        LanguageRow row;
        EXPECT_EQ(row.selector->CurrentLanguage(), 0);
        EXPECT_EQ(row.Saved(), 0);
    }
    // An index past the list (languages removed since) and a negative one give the first.
    for (int saved : {3, 99, -5}) {
        LanguageRow row(saved);
        EXPECT_EQ(row.selector->CurrentLanguage(), 0) << saved;
        EXPECT_EQ(row.Saved(), 0) << saved;
        EXPECT_EQ(row.label->text, "SETTINGS") << saved;
    }
}

}  // namespace

// The saved volumes and language are held to what play writes, like every other owner's keys.
TEST(SettingsSaveCheckTest, VolumesAreFractionsAndTheLanguageAnIndex) {
    using Entry = engine::PreferenceEntry;
    const struct {
        const char* name;
        Entry entry;
        bool ok;
    } cases[] = {
        {"a volume in range", {"SoundVolume", "float", 0.8f}, true},
        {"silence", {"MusicVolume", "float", 0.0f}, true},
        {"a volume above the mixer's 0 dB", {"SoundVolume", "float", 3.5f}, false},
        {"a negative volume", {"MusicVolume", "float", -0.1f}, false},
        {"a volume saved as text", {"SoundVolume", "text", std::string("loud")}, false},
        {"a language index", {"Language", "int", 2}, true},
        {"an index past today's list", {"Language", "int", 40}, true},
        {"a negative index", {"Language", "int", -1}, false},
    };
    for (const auto& c : cases) {
        SaveCheck check({c.entry});
        UI::Settings::SoundSettings::CheckSave(check);
        UI::Settings::LanguageSelector::CheckSave(check);
        EXPECT_EQ(check.Ok(), c.ok) << c.name;
    }
}
