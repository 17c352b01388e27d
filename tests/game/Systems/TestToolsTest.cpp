/*
 * Plays the developer row of the real game scene by touch and checks the wave, the tier and their
 * labels. Build has to come first in a test: it loads the content, sets the cheats switch, builds
 * the scene and runs its first frames. Tap then sends pointer input at an arrow's position, so a
 * test covers the path from the finger through the button to the managers and back to the label
 * text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/MemoryStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SceneBuilder.h"
#include "game/Systems/WaveManager.h"
#include "game/Tower/TowerManager.h"
#include "game/UI/Buttons/PressableButton.h"
#include "game/UI/ShadowText.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The game scene of the shipped content, in a cheats build or a normal one, with the HUD's
// developer row tapped by a finger.
class TestToolsTest : public ::testing::Test {
protected:
    void Build(bool cheats) {
        auto loaded = GameContent::Load(TIERFALL_CONTENT_DIR);
        ASSERT_TRUE(loaded.Ok()) << loaded.Error();
        content_ = std::make_unique<GameContent>(std::move(loaded.Value()));
        // Both switches are changed before the scene is built, because the builder takes its
        // settings from this content.
        content_->loadManager.cheatsEnabled = cheats;
        content_->waveManager.enable = false;
        std::string error;
        ASSERT_TRUE(sprites_.LoadFolder(std::string(TIERFALL_CONTENT_DIR) + "/sprites", &error))
            << error;
        SceneBuilder(runtime_, *content_, sprites_).BuildGameScene();
        Step(2);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            runtime_.Step(kFrame);
        }
    }
    engine::SceneObject& Element(const char* name) {
        engine::SceneObject* found = runtime_.FindObject("Game Canvas")->Find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    std::string Label(const char* name) {
        return Element(name).GetComponent<ShadowText>()->TextFace().text;
    }
    // Press and release each get a frame of their own, so the scene sees the finger go down before
    // it goes up.
    void Tap(const char* arrow) {
        const engine::Vector2 at =
            Element(arrow).GetComponent<engine::RectTransform>()->WorldCenter().XY();
        driver_.PointerDownWorld(at);
        Step();
        driver_.PointerUpWorld(at);
        Step();
        auto* button = Element(arrow).GetComponent<UI::Buttons::PressableButton>();
        // Waits for the button to finish its click, so that a second tap on the same arrow meets a
        // released button. The limit of 120 frames, two seconds, keeps a stuck button from hanging
        // the test.
        for (int i = 0; i < 120 && button->IsClicked(); ++i) {
            Step();
        }
    }

    // Members are destroyed in reverse order, so the content and sprites outlive the runtime whose
    // scene was built from them. The driver comes last because it is constructed from the
    // runtime's input.
    std::unique_ptr<GameContent> content_;
    engine::SpriteCatalog sprites_;
    engine::Runtime runtime_{{.echoLog = false, .store = std::make_unique<engine::MemoryStore>()}};
    engine::InputDriver driver_{runtime_.Input()};
};

TEST_F(TestToolsTest, ACheatsBuildShowsSwipersThatStepTheWaveAndTheTier) {
    Build(true);
    EXPECT_TRUE(Element("Test Tools").ActiveInHierarchy());
    EXPECT_EQ(Label("Wave Label"), "Wave 1");
    EXPECT_EQ(Label("Tier Label"), "Tier 1");

    // Left at wave 1 stays at wave 1.
    Tap("Wave Left");
    EXPECT_EQ(WaveManager::CurrentWave(), 1);
    EXPECT_EQ(Label("Wave Label"), "Wave 1");
    Tap("Wave Right");
    Tap("Wave Right");
    EXPECT_EQ(WaveManager::CurrentWave(), 3);
    EXPECT_EQ(Label("Wave Label"), "Wave 3");
    Tap("Wave Left");
    EXPECT_EQ(Label("Wave Label"), "Wave 2");

    Tap("Tier Right");
    EXPECT_EQ(TowerManager::Instance()->CurrentTier(), 2);
    EXPECT_EQ(Label("Tier Label"), "Tier 2");
    Tap("Tier Left");
    EXPECT_EQ(TowerManager::Instance()->CurrentTier(), 1);
    EXPECT_EQ(Label("Tier Label"), "Tier 1");
}

TEST_F(TestToolsTest, ANormalBuildHidesTheSwipersAndLeavesTheirButtonsUnheard) {
    Build(false);
    EXPECT_FALSE(Element("Test Tools").ActiveInHierarchy());
    for (const char* arrow : {"Wave Left", "Wave Right", "Tier Left", "Tier Right"}) {
        // Hiding the row is not enough: with no handler attached, a click could not change the
        // wave or tier even if it reached the button.
        EXPECT_EQ(
            Element(arrow).GetComponent<UI::Buttons::PressableButton>()->OnClick.HandlerCount(), 0u)
            << arrow;
    }
    // A tap where the hidden arrow would be changes nothing.
    Tap("Wave Right");
    EXPECT_EQ(WaveManager::CurrentWave(), 1);
}

}  // namespace
