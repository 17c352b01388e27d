/*
 * Builds towers with TowerBuilder from the game's own content and checks their object tree, their
 * draw order and the marks that show a tier. The fixture loads looks and sprites for each test,
 * and Build makes a tower under a new parent; tests that need it in play call Initialize and then
 * Activate with stats. The checks rely on the order of children: the body is first under a look,
 * and under the body come the barrels and then the badge. The last test feeds small written files
 * to TowerLooks instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/Tower/RangeDetector.h"
#include "game/Tower/TowerAnimator.h"
#include "game/Tower/TowerBuilder.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerLooks.h"
#include "game/Tower/TowerSettings.h"
#include "game/Tower/TowerSetup.h"
#include "game/Tower/TowerStats.h"
#include "game/Tower/TowerTierLabel.h"
#include "game/Tower/TowerTierMarks.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TempDir.h"

namespace {

const std::filesystem::path kContent = TIERFALL_CONTENT_DIR;
constexpr int kDetectLayer = 10;

// The game's own looks and sprites.
class TowerBuilderTest : public ::testing::Test {
protected:
    // Uses EXPECT because a fatal assertion returns from its function, which does not compile in a
    // constructor. The value is read only after Ok, so a file that fails to load leaves the looks
    // empty.
    TowerBuilderTest() {
        auto loaded = TowerLooks::Load(kContent / "settings" / "TowerLooks.json");
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        if (loaded.Ok()) {
            looks = loaded.Value();
        }
        std::string error;
        EXPECT_TRUE(sprites.LoadFolder((kContent / "sprites").string(), &error)) << error;
    }

    TowerController& Build() {
        // The builder is a temporary and gone when Build returns, while the tower lives on in the
        // runtime. The 3 ends up in the tower's name.
        return TowerBuilder(looks, sprites, settings, kDetectLayer)
            .Build(runtime.CreateObject("Towers"), 3);
    }

    engine::Runtime runtime{{.echoLog = false}};
    TowerLooks looks;
    engine::SpriteCatalog sprites;
    TowerSettings settings;
};

TEST_F(TowerBuilderTest, EveryLookAndPictureIsDrawn) {
    // Another test activates look index 4 directly, so it depends on there being at least five.
    EXPECT_GE(looks.looks.size(), 5u);
    EXPECT_EQ(looks.CheckAgainst(sprites), "");
    std::vector<const engine::Sprite*> pictures =
        TowerBuilder(looks, sprites, settings, kDetectLayer).Pictures();
    // Has to be an assertion, because the loops below index both lists with the same number.
    ASSERT_EQ(pictures.size(), looks.looks.size());
    auto frame = TowerSettings::Load(kContent / "settings" / "TowerSettings.json");
    ASSERT_TRUE(frame.Ok()) << frame.Error();
    const engine::Vector2 maxRect = frame.Value().maxRectSize;
    for (size_t i = 0; i < pictures.size(); ++i) {
        ASSERT_NE(pictures[i], nullptr) << i;
        // Drawn for the tower frame: fitting it shrinks no look by more than a little, so the
        // looks keep the sizes they were drawn at relative to one another.
        const engine::Vector2 size = pictures[i]->pixelSize;
        // The smaller ratio is the scale that fits the picture into the frame. With a frame of 128
        // by 128, a picture 150 pixels wide gives 128 / 150 = 0.853 and passes, while 152 pixels
        // give 0.842 and fail.
        EXPECT_GE(std::min(maxRect.x / size.x, maxRect.y / size.y), 0.85f) << i;
    }
    // Higher looks have more barrels and are drawn larger, so they read as stronger.
    for (size_t i = 1; i < looks.looks.size(); ++i) {
        // The barrel count may stay the same from one look to the next, but the width has to grow
        // each time.
        EXPECT_GE(looks.looks[i].barrels.size(), looks.looks[i - 1].barrels.size()) << i;
        EXPECT_GT(pictures[i]->pixelSize.x, pictures[i - 1]->pixelSize.x) << i;
    }
}

TEST_F(TowerBuilderTest, BuildsTheHierarchyTheTowerPartsExpect) {
    TowerController& tower = Build();
    engine::SceneObject& root = tower.Object();

    EXPECT_EQ(root.Name(), "Tower (3)");
    // The touch area sits on a child, as drags take a collider's parent to pick up; the range
    // hears only the enemies' detection layer.
    const auto* touch = root.Find("Touch")->GetComponent<engine::CircleCollider2D>();
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->layer, looks.touchLayer);
    EXPECT_FALSE(touch->isTrigger);
    const engine::Collider2D& range = tower.Detector().RangeCollider();
    EXPECT_TRUE(range.isTrigger);
    // The mask holds one bit per layer. Here it is 1 << 10 = 1024, so other layers do not reach
    // the range.
    EXPECT_EQ(range.triggerMask, 1u << kDetectLayer);

    const auto& lookObjects = root.Find("Tiers")->Children();
    ASSERT_EQ(lookObjects.size(), looks.looks.size());
    for (size_t i = 0; i < lookObjects.size(); ++i) {
        SCOPED_TRACE(looks.looks[i].name);
        EXPECT_NE(lookObjects[i]->GetComponent<TowerTierMarks>(), nullptr);
        const engine::SceneObject& body = *lookObjects[i]->Children().front();
        // One child for each barrel and one for the badge. The barrel loop below indexes these
        // children, so a wrong count must end the test here.
        ASSERT_EQ(body.Children().size(), looks.looks[i].barrels.size() + 1);
        for (size_t b = 0; b < looks.looks[i].barrels.size(); ++b) {
            const engine::SceneObject& barrel = *body.Children()[b];
            ASSERT_FALSE(barrel.Children().empty());
            // The spawn point, first child, at the muzzle ahead of the barrel's base.
            const engine::Vector3 spawn = barrel.Children().front()->GetTransform().Position();
            // An unturned tower faces up, so ahead means a larger y.
            EXPECT_GT(spawn.y, barrel.GetTransform().Position().y);
            EXPECT_NE(barrel.GetComponent<engine::SpriteRenderer>(), nullptr);
        }
        EXPECT_NE(body.Children().back()->GetComponent<TowerTierLabel>(), nullptr);
    }
}

TEST_F(TowerBuilderTest, ALookDrawsPlateBarrelsBodyBadgeAndNumberBackToFront) {
    TowerController& tower = Build();
    const auto& lookObjects = tower.Object().Find("Tiers")->Children();
    // Only the first look stays active, since the others would add their own sprites to the draw
    // list.
    for (size_t i = 1; i < lookObjects.size(); ++i) {
        lookObjects[i]->SetActive(false);
    }
    engine::SceneObject& body = *lookObjects[0]->Children().front();
    auto* label = body.Children().back()->GetComponent<TowerTierLabel>();
    // The number is set by hand, because this tower is not activated and so has no stats to take a
    // tier from.
    label->Show(12);

    engine::DrawList list;
    list.Build(runtime);

    std::vector<std::string> drawn;
    // The items come in drawing order, so the comparison checks the order along with the content.
    // A text has no sprite to name it and gets a prefix that keeps it apart from the sprite names.
    for (const engine::DrawItem& item : list.Items()) {
        drawn.push_back(item.kind == engine::DrawItem::Kind::Text ? "text:" + item.text->text
                                                                  : item.sprite->name);
    }
    const TowerLooks::Look& look = looks.looks[0];
    std::vector<std::string> expected{look.plate};
    for (const TowerLooks::Barrel& barrel : look.barrels) {
        expected.push_back(barrel.sprite);
    }
    // The list is complete: a band frame or a pip would appear as an extra entry, so a fresh tower
    // must have both switched off.
    expected.insert(expected.end(), {look.body, looks.badge, "text:12"});
    EXPECT_EQ(drawn, expected);
}

TEST_F(TowerBuilderTest, ATowerOfAGameWithoutInputStillGrowsAndTurnsAtOnce) {
    // No input manager, so no drag settings: the held-tower motions take no time instead of
    // reading settings that are not there.
    TowerController& tower = Build();
    tower.Initialize();
    TowerSetup setup;
    // The tier of 7 gives the number and the colour, while the 4 at the end is the index of the
    // look to draw.
    TowerStats stats{7, &setup, 1.0, 1.0f, 4};
    tower.Activate({1.0f, 2.0f, 0.0f}, stats);
    tower.GetTransform().SetRotation(engine::Quaternion::FromZDegrees(120.0f));

    tower.Animator().ScaleUp();
    tower.Animator().RotateNorth();
    // One short frame is enough only if the turn takes no time. With a duration the tower would
    // still be on its way from 120 degrees to 0.
    runtime.Step(1.0f / 60.0f);

    EXPECT_FLOAT_EQ(tower.BodyTransform()->LocalScale().x, 1.0f);
    EXPECT_NEAR(tower.GetTransform().Rotation().ZDegrees(), 0.0f, 1e-3f);
    // The activation showed the tier on the badge, in the tier's colour.
    const engine::SceneObject& body = tower.BodyTransform()->Owner();
    EXPECT_EQ(body.Children().back()->GetComponent<TowerTierLabel>()->Label().text, "7");
    const auto* badge = body.Children().back()->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(badge->color, looks.ladder.ColorOf(7));
}

// A tower shown at a tier past the last look draws the band's frame and pips, in the band's
// colour; shown again at a tier with its own look, both go away.
TEST_F(TowerBuilderTest, TiersPastTheLastLookShowTheirBandFrameAndPips) {
    TowerController& tower = Build();
    tower.Initialize();
    TowerSetup setup;
    const int lookCount = static_cast<int>(looks.looks.size());
    // With five looks and five pips per band, for example, this is 5 + 5 + 2 = 12, seven past the
    // last look. Five of those fill the first band, which leaves two for the second, at index 1.
    const int tier = lookCount + looks.ladder.pipsPerBand + 2;  // second band, two pips
    TowerStats stats{tier, &setup, 1.0, 1.0f, lookCount - 1};
    tower.Activate({}, stats);

    const engine::SceneObject& look = *tower.Object().Find("Tiers")->Children().back();
    // A reference into the component, so the checks after the second activation see the current
    // state of the same renderers.
    const auto& marks = look.GetComponent<TowerTierMarks>()->GetParts();
    ASSERT_NE(marks.frame, nullptr);
    EXPECT_TRUE(marks.frame->enabled);
    EXPECT_EQ(marks.frame->color, looks.ladder.bands[1].color);
    // The pips of a full band exist at any tier and are switched by their enabled flag, so their
    // number stays the same while the tier changes.
    ASSERT_EQ(marks.pips.size(), static_cast<size_t>(looks.ladder.pipsPerBand));
    EXPECT_TRUE(marks.pips[0]->enabled);
    EXPECT_TRUE(marks.pips[1]->enabled);
    EXPECT_FALSE(marks.pips[2]->enabled);
    // Centred under the badge.
    EXPECT_FLOAT_EQ(marks.pips[0]->GetTransform().LocalPosition().x,
                    -marks.pips[1]->GetTransform().LocalPosition().x);

    // Shows the same tower again as a reused one would be, so marks left on from the higher tier
    // would be caught.
    tower.Deactivate();
    TowerStats own{lookCount, &setup, 1.0, 1.0f, lookCount - 1};
    tower.Activate({}, own);
    EXPECT_FALSE(marks.frame->enabled);
    for (const engine::SpriteRenderer* pip : marks.pips) {
        EXPECT_FALSE(pip->enabled);
    }
}

TEST(TowerLooksTest, AFileWithoutLooksOrWithAnUnknownSpriteIsAContentError) {
    TempDir folder;
    const std::filesystem::path file = folder.Path() / "TowerLooks.json";
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // Load reads it. Each call replaces the former content, so one path serves both cases.
    auto write = [&](const std::string& text) { std::ofstream(file) << text; };
    // Complete up to the value of "looks". Each case adds its own list and the closing brace, so
    // the two files differ only in their looks.
    const std::string head =
        R"({"badge": "towers/badge", "rangeRadius": 2, "touchRadius": 0.5, "touchLayer": 8,
            "labelFontSize": 17, "labelSize": [34, 26],
            "ladder": {"colors": ["#FF0000", "#00FF00"], "bands": [{"name": "Bronze",
            "color": "#D08A4E"}], "pipsPerBand": 5, "frame": "towers/frame",
            "pip": "towers/pip"}, "looks": )";

    write(head + "[]}");
    auto empty = TowerLooks::Load(file);
    ASSERT_FALSE(empty.Ok());
    EXPECT_NE(empty.Error().find("looks"), std::string::npos) << empty.Error();

    write(head +
          R"([{"name": "Cannon", "picture": "towers/tower_1", "plate": "towers/plate_1",
                "body": "towers/body_99", "badgePosition": [0, 0], "barrels": []}]})");
    // Loading succeeds, because a sprite name can only be judged against a catalog. CheckAgainst
    // does that and names the sprite it cannot find.
    auto looks = TowerLooks::Load(file);
    ASSERT_TRUE(looks.Ok()) << looks.Error();
    engine::SpriteCatalog sprites;
    std::string error;
    ASSERT_TRUE(sprites.LoadFolder((kContent / "sprites").string(), &error)) << error;
    EXPECT_NE(looks.Value().CheckAgainst(sprites).find("towers/body_99"), std::string::npos);
}

}  // namespace
