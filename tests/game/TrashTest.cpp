/*
 * Drives the trash bin through tower counts, hovering and throwing, and reads the result back from
 * its picture's alpha, its scale and the sounds playing. The fixture builds a bin with round,
 * linear settings and raises the tower count event by hand, so no tower has to exist. State such
 * as Interactable changes within the call, while fades and scaling need frames, which Run
 * supplies. The last test covers loading the settings from JSON instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/SoundData.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Audio/SoundPlayer.h"
#include "game/Tower/TowerManager.h"
#include "game/UI/Trash.h"
#include "game/UI/TrashSettings.h"
#include "tests/support/TempDir.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kDesignerAlpha = 0.8f;

// The bin on its own picture, with the sound service on the silent backend. The game's time scale
// is 0 throughout: every motion of the bin must run in real time.
class TrashTest : public ::testing::Test {
protected:
    // Leaves the bin initialized but switched off, with no tower count raised yet; each test picks
    // its own order of Towers and Enable.
    void SetUp() override {
        // The group name must equal the one in the AudioSettings below.
        runtime_.Audio().Mixer().AddGroup("Sound", "SoundVolume");
        runtime_.Audio().Clips().Add(std::make_shared<const engine::AudioClip>(
            "Bin", std::vector<float>(engine::AudioClip::kSampleRate, 0.1f)));
        trashSound_.audioClips = {"Bin"};
        settings_.trashSound = &trashSound_;
        // Added to the bin's position (-3, -7), this gives the snap point (-3, -6.75) expected in
        // the hover test.
        settings_.offsetPoint = {0.0f, 0.25f};
        // At 60 frames a second the delay takes 30 frames, the fade 15, the scaling 12 and the
        // bounce 36.
        settings_.hideDelay = 0.5f;
        settings_.showHideDuration = 0.25f;
        settings_.scaleMultiplier = 1.5f;
        settings_.scaleDuration = 0.2f;
        settings_.scaleEasing = engine::Ease::Linear;
        settings_.trashEase = engine::Ease::Linear;
        settings_.trashDuration = 0.6f;
        runtime_.CreateObject("AudioManager")
            .AddComponent<AudioManager>(AudioSettings{4, "Sound", {}})
            .Initialize();

        engine::SceneObject& bin = runtime_.CreateObject("Bin");
        bin.GetTransform().SetPosition({-3.0f, -7.0f, 0.0f});
        image_ = &bin.AddComponent<engine::Image>();
        // Set before the bin is created and initialized, because this alpha is the one it must
        // fade back to.
        image_->color = {0.4f, 0.5f, 0.6f, kDesignerAlpha};
        trash_ = &bin.AddComponent<Trash>(*image_, settings_);
        trash_->Initialize();
        runtime_.GetTime().SetTimeScale(0.0f);
        runtime_.Step(kFrame);
    }

    // Steps whole frames until the time is covered. The small slack absorbs float error in the
    // sum: 0.25 s gives 15 frames and not a stray 16th, while 0.125 s rounds up to 8.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) {
            runtime_.Step(kFrame);
        }
    }
    static void Towers(int count) { TowerManager::OnTowerCountChanged.Raise(count); }
    float Alpha() const { return image_->color.a; }
    float Scale() const { return trash_->GetTransform().LocalScale().x; }
    bool BinActive() const { return trash_->Object().ActiveSelf(); }
    // Counts by clip name, skipping players without a clip, so other sounds would not disturb the
    // result.
    int TrashSoundsPlaying() const {
        int count = 0;
        for (SoundPlayer* player : AudioManager::Instance()->ActiveSounds()) {
            const auto& clip = player->Source().Clip();
            count += clip != nullptr && clip->Name() == "Bin" ? 1 : 0;
        }
        return count;
    }

    engine::Runtime runtime_{{.echoLog = false}};
    SoundData trashSound_;
    TrashSettings settings_;
    engine::Image* image_ = nullptr;
    Trash* trash_ = nullptr;
};

}  // namespace

TEST_F(TrashTest, StaysOffUntilEnabledAndShowsOnlyWithTwoTowersOrMore) {
    EXPECT_FALSE(BinActive());
    // Raised while the bin is off, so Enable must start from a remembered count of 1.
    Towers(1);
    trash_->Enable();
    EXPECT_TRUE(BinActive());
    EXPECT_TRUE(trash_->IsHidden());
    EXPECT_FALSE(trash_->Interactable());
    // Waiting unseen, the colour kept for the fade in.
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    // Hiding touches only the alpha; red still has the value from SetUp.
    EXPECT_FLOAT_EQ(image_->color.r, 0.4f);

    Towers(2);
    EXPECT_TRUE(trash_->Interactable());
    // Eight frames of a 15-frame fade, so the alpha must lie strictly between its ends.
    Run(settings_.showHideDuration / 2.0f);
    EXPECT_GT(Alpha(), 0.0f);
    EXPECT_LT(Alpha(), kDesignerAlpha);
    Run(settings_.showHideDuration);
    EXPECT_FLOAT_EQ(Alpha(), kDesignerAlpha);

    Towers(3);
    EXPECT_FLOAT_EQ(Alpha(), kDesignerAlpha) << "an already shown bin does not fade in again";

    // Down to one tower: unusable at once, seen until the delay is over, then faded out.
    Towers(1);
    EXPECT_FALSE(trash_->Interactable());
    // Runs 27 of the 30 delay frames; the next call adds 18, which makes 45 in all, the delay plus
    // the fade.
    Run(settings_.hideDelay - 0.05f);
    EXPECT_FLOAT_EQ(Alpha(), kDesignerAlpha);
    Run(0.05f + settings_.showHideDuration);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(TrashTest, SwitchedOffItFollowsTheCountUnseenAndShowsWhenSwitchedOnAgain) {
    Towers(3);
    EXPECT_FALSE(BinActive());
    EXPECT_FALSE(trash_->Interactable());
    trash_->Enable();
    EXPECT_TRUE(trash_->Interactable());
    Run(settings_.showHideDuration);
    EXPECT_FLOAT_EQ(Alpha(), kDesignerAlpha);

    trash_->Disable();
    EXPECT_FALSE(BinActive());
    EXPECT_FALSE(trash_->Interactable());
    Towers(1);
    trash_->Enable();
    EXPECT_FALSE(trash_->Interactable());
    // No frame has run since Enable, so the bin must come back already clear, without delay or
    // fade.
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(TrashTest, GrowsUnderAHoveringTowerAndShrinksBackWhenItLeaves) {
    Towers(2);
    trash_->Enable();
    Run(settings_.showHideDuration);
    EXPECT_EQ(trash_->GetSnapPoint(), (engine::Vector2{-3.0f, -6.75f}));

    trash_->TowerEntered();
    Run(settings_.scaleDuration);
    EXPECT_FLOAT_EQ(Scale(), settings_.scaleMultiplier);
    // Hovering lifts the alpha past the designer's 0.8 to fully opaque; leaving brings it back.
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);

    trash_->TowerExited();
    Run(settings_.scaleDuration / 2.0f);
    EXPECT_GT(Scale(), 1.0f);
    Run(settings_.scaleDuration / 2.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(), kDesignerAlpha);
    // A tower that only passes over the bin makes no sound.
    EXPECT_EQ(TrashSoundsPlaying(), 0);
}

TEST_F(TrashTest, ThrowingAwayTheSecondLastTowerBouncesWithItsSoundThenFadesOut) {
    Towers(2);
    trash_->Enable();
    Run(settings_.showHideDuration);
    trash_->TowerEntered();
    Run(settings_.scaleDuration);

    trash_->TowerTrashed();
    // The sound starts inside TowerTrashed, before any frame has run.
    EXPECT_EQ(TrashSoundsPlaying(), 1);
    // The count drops after the throw, while the bounce is on, so hiding has to wait for the
    // bounce to end.
    Towers(1);
    Run(kFrame);
    EXPECT_TRUE(trash_->IsTrashing());
    // The bounce runs from the grown size back to 1 and is not cut short by the count.
    EXPECT_GT(Scale(), 1.0f);
    Run(settings_.trashDuration);
    EXPECT_FALSE(trash_->IsTrashing());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    // Asked before the delay and fade have been given their time, so it tells of the bin's state
    // and not of its alpha.
    EXPECT_TRUE(trash_->IsHidden());
    Run(settings_.hideDelay + settings_.showHideDuration);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(TrashTest, ABounceThatLeavesTwoTowersKeepsTheBinShown) {
    Towers(3);
    trash_->Enable();
    Run(settings_.showHideDuration);
    trash_->TowerTrashed();
    Towers(2);
    // Long enough for bounce, delay and fade together, 1.35 s, so a fade out started by mistake
    // would show in the alpha.
    Run(settings_.trashDuration + settings_.hideDelay + settings_.showHideDuration);
    EXPECT_TRUE(trash_->Interactable());
    EXPECT_FLOAT_EQ(Alpha(), kDesignerAlpha);
}

TEST(TrashSettingsTest, LoadsTheGamesBinAndNamesAnUnknownEase) {
    auto sounds = SoundLibrary::Load(std::string(TIERFALL_CONTENT_DIR) + "/sounds/sounds.json");
    ASSERT_TRUE(sounds.Ok()) << sounds.Error();
    auto game = TrashSettings::Load(TIERFALL_CONTENT_DIR, sounds.Value());
    ASSERT_TRUE(game.Ok()) << game.Error();
    // Compares pointers: the settings refer to the library's own entry, so the library must
    // outlive them.
    EXPECT_EQ(game.Value().trashSound, sounds.Value().Find("Trash"));

    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "settings");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load reads it.
    std::ofstream(dir.Path() / "settings" / "TrashSettings.json")
        << R"({"offsetPoint": [0, 0], "hideDelay": 0, "showHideDuration": 0.2,
              "scaleMultiplier": 1.2, "scaleDuration": 0.1, "scaleEasing": "Wobbly",
              "trashEase": "OutBack", "trashDuration": 0.5})";
    auto bad = TrashSettings::Load(dir.Path(), sounds.Value());
    ASSERT_FALSE(bad.Ok());
    // The message must name the key at fault, so that a typing error in the settings can be found.
    EXPECT_NE(bad.Error().find("scaleEasing"), std::string::npos) << bad.Error();
}
