// The settings as a player meets them, headless through the event system: the HUD's gear opens
// the view and holds the game, a finger drags the sound slider to its bottom (silence, muted
// look, saved), the music's mute button silences the music's group, the right arrow turns every
// visible text into the next language; a new game from that store brings it all back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/Audio/MusicPlayer.h"
#include "game/UI/Buttons/SettingsButton.h"
#include "game/UI/Buttons/SoundButton.h"
#include "game/UI/Popup.h"
#include "game/UI/Settings/LanguageSelector.h"
#include "game/UI/Settings/SoundSettings.h"
#include "game/UI/ShadowText.h"
#include "game/UI/UIManager.h"
#include "game/UI/Views/SettingsView.h"
#include "game/UI/Views/ViewManager.h"
#include "tests/support/PastOnboarding.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Vector2;
using UI::Settings::SoundSettings;

constexpr float kFrame = 1.0f / 60.0f;

class SettingsGame {
public:
    // `firstPlay` leaves the onboarding undone, so the start wipes the store; `saved` writes
    // into the store before the game starts.
    SettingsGame(const std::filesystem::path& saveDir, bool firstPlay = false,
                 const std::function<void(engine::PreferenceStore&)>& saved = {}) {
        GameApp::Config config;
        config.contentDir = TIERFALL_CONTENT_DIR;
        config.saveDir = saveDir.string();
        config.echoLog = false;
        auto created = GameApp::Create(config);
        EXPECT_TRUE(created.Ok()) << created.Error();
        app_ = std::move(created.Value());
        engine::PreferenceStore& prefs = app_->Runtime().Prefs();
        if (!firstPlay) {
            PastOnboarding::Mark(prefs, app_->Content());
        }
        if (saved) {
            saved(prefs);
        }
        app_->Start();
        driver_ = std::make_unique<engine::InputDriver>(app_->Runtime().Input());
        EXPECT_TRUE(Until([this] { return app_->GameSceneStarted(); }, 10.0f));
        Run(1.0f);
    }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            app_->Step(kFrame);
        }
    }
    bool Until(const std::function<bool()>& condition, float seconds) {
        for (float t = 0.0f; t < seconds && !condition(); t += kFrame) {
            app_->Step(kFrame);
        }
        return condition();
    }
    static Vector2 Centre(const engine::SceneObject& object) {
        return object.GetComponent<engine::RectTransform>()->WorldCenter().XY();
    }
    void Tap(Vector2 world) {
        driver_->PointerDownWorld(world);
        app_->Step(kFrame);
        driver_->PointerUpWorld(world);
        Run(0.5f);
    }
    void Drag(Vector2 from, Vector2 to) {
        driver_->PointerDownWorld(from);
        app_->Step(kFrame);
        for (int i = 1; i <= 20; ++i) {
            driver_->PointerMoveWorld(from + (to - from) * (static_cast<float>(i) / 20.0f));
            app_->Step(kFrame);
        }
        driver_->PointerUpWorld(to);
        Run(0.2f);
    }

    engine::Runtime& Runtime() { return app_->Runtime(); }
    engine::PreferenceStore& Prefs() { return app_->Runtime().Prefs(); }
    SettingsView& View() {
        return *static_cast<SettingsView*>(ViewManager::Instance()->GetView(ViewType::Settings));
    }
    engine::SceneObject& InView(const char* name) { return *View().Object().Find(name); }
    engine::Slider& Slider(const char* name) {
        return *InView(name).GetComponent<engine::Slider>();
    }
    float Gain(const char* group) {
        engine::AudioMixer& mixer = Runtime().Audio().Mixer();
        return mixer.GroupGain(mixer.FindGroup(group));
    }
    std::string Shown(const char* name) {
        return InView(name).GetComponent<ShadowText>()->TextFace().text;
    }

private:
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<engine::InputDriver> driver_;
};

TEST(SettingsScenarioTest, TheGearOpensTheViewAndAFingerSetsVolumesAndLanguageThatANewGameKeeps) {
    TempDir dir("settings-scenario");
    float musicBefore = 0.0f;
    {
        SettingsGame game(dir.Path());
        UI::Buttons::SettingsButton* gear = UIManager::Instance()->GetSettingsButton();
        ASSERT_NE(gear, nullptr);
        ASSERT_EQ(game.Runtime().GetTime().TimeScale(), 1.0f);
        // The first frame brought the designers' volumes to the mixer and the store.
        EXPECT_NEAR(game.Gain("Sound"), 0.8f, 1e-4f);
        EXPECT_FLOAT_EQ(game.Prefs().GetFloat(SoundSettings::SOUND_VOLUME), 0.8f);

        game.Tap(SettingsGame::Centre(gear->Object()));
        ASSERT_TRUE(game.View().IsOpen());
        EXPECT_EQ(game.Runtime().GetTime().TimeScale(), 0.0f) << "the view holds the game";

        // Drag the handle to the far left of the track.
        engine::Slider& sound = game.Slider("Sound Slider");
        const auto corners = sound.Object().GetComponent<engine::RectTransform>()->WorldCorners();
        const Vector2 leftEnd = (corners[0].XY() + corners[1].XY()) * 0.5f - Vector2{0.5f, 0.0f};
        game.Drag(SettingsGame::Centre(sound.HandleRect()->Object()), leftEnd);
        EXPECT_EQ(sound.Value(), sound.MinValue());
        const auto* soundButton =
            game.InView("Sound Button").GetComponent<UI::Buttons::SoundButton>();
        EXPECT_TRUE(soundButton->Muted());
        EXPECT_EQ(game.Gain("Sound"), 0.0f) << "silence at the bottom";
        EXPECT_EQ(game.Prefs().GetFloat(SoundSettings::SOUND_VOLUME), sound.MinValue());

        // The music's mute button: its group, which the music player plays on, falls silent.
        auto* music = game.Runtime().FindObject("Music");
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->GetComponent<engine::AudioSource>()->OutputGroup(), "Music");
        musicBefore = game.Slider("Music Slider").Value();
        EXPECT_GT(game.Gain("Music"), 0.0f);
        game.Tap(SettingsGame::Centre(game.InView("Music Button")));
        EXPECT_TRUE(game.Until([&] { return game.Gain("Music") == 0.0f; }, 1.0f));
        EXPECT_TRUE(game.InView("Music Button").GetComponent<UI::Buttons::SoundButton>()->Muted());
        EXPECT_EQ(game.Runtime().GetTime().TimeScale(), 0.0f) << "still held";

        // The right arrow: Spanish, on the view's title and name plate and the HUD popup at once.
        UIManager::Instance()->GetPopup()->Show(Popup::Type::NotEnoughCoins);
        game.Tap(SettingsGame::Centre(game.InView("Right Arrow")));
        EXPECT_EQ(game.Prefs().GetInt(UI::Settings::LanguageSelector::LanguageKey, -1), 1);
        EXPECT_EQ(game.Shown("Title"), "AJUSTES");
        EXPECT_EQ(game.Shown("Language Name"), "ESPAÑOL");
        std::vector<ShadowText*> popupTexts;
        UIManager::Instance()->GetPopup()->Object().GetComponentsInChildren(popupTexts, true);
        ASSERT_FALSE(popupTexts.empty());
        EXPECT_EQ(popupTexts.front()->TextFace().text,
                  game.Runtime().Texts().Text("NOT ENOUGH COINS"));
        EXPECT_NE(game.Runtime().Texts().Text("NOT ENOUGH COINS"), "NOT ENOUGH COINS");

        game.Tap(SettingsGame::Centre(game.InView("Close Button")));
        EXPECT_FALSE(game.View().IsOpen());
        EXPECT_EQ(game.Runtime().GetTime().TimeScale(), 1.0f);
    }
    // A new game from that store: the loading screen picks Spanish, the first frame the volumes.
    SettingsGame again(dir.Path());
    EXPECT_EQ(again.Runtime().Texts().CurrentLanguage(), "Spanish");
    EXPECT_EQ(again.Slider("Sound Slider").Value(), again.Slider("Sound Slider").MinValue());
    EXPECT_EQ(again.Gain("Sound"), 0.0f);
    EXPECT_EQ(again.Gain("Music"), 0.0f);
    EXPECT_TRUE(again.InView("Music Button").GetComponent<UI::Buttons::SoundButton>()->Muted());
    // An unmute in the new game goes back to the slider's designer value, the music's level
    // before the mute.
    again.Tap(SettingsGame::Centre(UIManager::Instance()->GetSettingsButton()->Object()));
    again.Tap(SettingsGame::Centre(again.InView("Music Button")));
    EXPECT_TRUE(
        again.Until([&] { return again.Slider("Music Slider").Value() == musicBefore; }, 1.0f));
    EXPECT_GT(again.Gain("Music"), 0.0f);
}

TEST(SettingsScenarioTest, AFirstPlayWipesTheSavedVolumesAndLanguageWithTheRestOfTheStore) {
    TempDir dir("settings-first-play");
    SettingsGame game(dir.Path(), /*firstPlay=*/true, [](engine::PreferenceStore& prefs) {
        prefs.SetFloat(SoundSettings::SOUND_VOLUME, 0.1f);
        prefs.SetFloat(SoundSettings::MUSIC_VOLUME, 0.1f);
        prefs.SetInt(UI::Settings::LanguageSelector::LanguageKey, 3);
    });
    // The sliders start from the designers' values and save them again.
    EXPECT_FLOAT_EQ(game.Slider("Sound Slider").Value(), 0.8f);
    EXPECT_FLOAT_EQ(game.Prefs().GetFloat(SoundSettings::SOUND_VOLUME), 0.8f);
    EXPECT_FLOAT_EQ(game.Prefs().GetFloat(SoundSettings::MUSIC_VOLUME), 0.6f);
    // The language the loading screen chose before the wipe stays, saved anew as the current
    // language.
    const auto& languages = game.Runtime().Texts().Languages();
    const int saved = game.Prefs().GetInt(UI::Settings::LanguageSelector::LanguageKey, -1);
    ASSERT_GE(saved, 0);
    EXPECT_EQ(languages[static_cast<size_t>(saved)], game.Runtime().Texts().CurrentLanguage());
}

}  // namespace
