/*
 * Builds the real game scene from the designers' content and plays it frame by frame to check that
 * the wave loop, the wave indicator and the wave starter are joined up. The test finds both
 * widgets under the game canvas, counts events of the starter and the wave manager, and steps
 * until the first wave has ended and the starter has opened. It then compares the shown numbers
 * with the manager's wave and steps on until the next wave starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SceneBuilder.h"
#include "game/Systems/WaveManager.h"
#include "game/UI/Indicator/IndicatorSlot.h"
#include "game/UI/Indicator/WaveIndicator.h"
#include "game/UI/Indicator/WaveIndicatorBuilder.h"
#include "game/UI/Starter/WaveStarter.h"
#include "game/UI/Starter/WaveStarterBuilder.h"
#include "tests/support/PastOnboarding.h"

namespace {

const std::filesystem::path kContent = TIERFALL_CONTENT_DIR;
constexpr float kFrame = 1.0f / 60.0f;

}  // namespace

// The game scene puts the indicator into the top band's wave frame and the starter over the
// path's popup point, both listening to the wave loop: after the first wave ends the starter
// opens with the wave to come, and its finish starts that wave.
TEST(WaveHudSceneTest, TheGameSceneWiresTheIndicatorAndTheStarterToTheWaveLoop) {
    engine::Result<GameContent> content = GameContent::Load(kContent);
    ASSERT_TRUE(content.Ok()) << content.Error();
    engine::Runtime runtime({.echoLog = false});
    engine::SpriteCatalog sprites;
    PastOnboarding::Mark(runtime.Prefs(), content.Value());
    SceneBuilder(runtime, content.Value(), sprites).BuildGameScene();

    engine::SceneObject* canvas = runtime.FindObject("Game Canvas");
    ASSERT_NE(canvas, nullptr);
    UI::Indicator::WaveIndicator* indicator = UI::Indicator::WaveIndicatorBuilder::Find(*canvas);
    UI::Starter::WaveStarter* starter = UI::Starter::WaveStarterBuilder::Find(*canvas);
    ASSERT_NE(indicator, nullptr);
    ASSERT_NE(starter, nullptr);
    ASSERT_TRUE(indicator->IsSetUp());
    EXPECT_EQ(indicator->Object().Parent()->Name(), "Wave Indicator");

    int opened = 0;
    int started = 0;
    // A beginning GameSession drops handlers subscribed earlier, so these go on after the scene is
    // built. They capture the counters above by reference; declared after them, the connections
    // are destroyed first.
    engine::ScopedConnection openedConnection =
        UI::Starter::WaveStarter::OnOpened.Subscribe([&] { ++opened; });
    engine::ScopedConnection startedConnection =
        WaveManager::OnWaveStarted.Subscribe([&] { ++started; });
    runtime.Step(kFrame);
    EXPECT_EQ(indicator->Slots()[2]->Label()->text, "1");

    WaveManager* waves = WaveManager::Instance();
    ASSERT_NE(waves, nullptr);
    // At most 7200 frames, 120 seconds of game time, so a wave that never ends fails the check
    // below instead of hanging.
    for (int frame = 0; frame < 60 * 120 && opened == 0; ++frame) {
        runtime.Step(kFrame);
    }
    ASSERT_EQ(opened, 1);
    // The first wave's own start may already be counted, so only the increase from here on
    // matters.
    const int startedBefore = started;
    const std::string wave = std::to_string(waves->Wave());
    EXPECT_EQ(starter->Object().Find("Wave Number")->GetComponent<engine::Text>()->text, wave);
    EXPECT_EQ(indicator->Slots()[2]->Label()->text, wave);
    // Over the popup point's x, below the top band.
    auto* rect = starter->Object().GetComponent<engine::RectTransform>();
    const engine::Vector3 center = rect->WorldCenter();
    EXPECT_NEAR(center.x, content.Value().board.popupPoint.x, 0.05f);

    for (int frame = 0; frame < 60 * 20 && started == startedBefore; ++frame) {
        runtime.Step(kFrame);
    }
    EXPECT_EQ(started, startedBefore + 1) << "the starter's finish starts the next wave";
}
