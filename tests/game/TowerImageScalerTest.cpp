/*
 * Checks how a picture is fitted into a frame and how the buy button's picture shows a tower tier.
 * The parameterized suite calls TowerManager::SetTierScale on a bare transform, with no manager
 * built. The fixture suite wires a manager, a canvas and a TowerImageScaler by hand, then calls
 * the scaler and reads back sprite, scale and number. A pop moves on as the runtime is stepped, so
 * those tests step it by fixed amounts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Systems/BalanceSettings.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerImageScaler.h"
#include "game/Tower/TowerManager.h"
#include "game/Tower/TowerSettings.h"
#include "game/Tower/TowerSetup.h"
#include "tests/support/CaseNames.h"

namespace {

using engine::Vector2;

engine::Sprite Picture(const char* name, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    engine::Sprite sprite;
    sprite.name = name;
    sprite.pixelSize = size;
    sprite.pivot = pivot;
    return sprite;
}

struct FitCase {
    Vector2 picture;
    Vector2 frame;
    float scale;
};

std::string Describe(const FitCase& c) {
    auto size = [](Vector2 v) {
        return std::to_string(static_cast<int>(v.x)) + " by " +
               std::to_string(static_cast<int>(v.y));
    };
    return "picture " + size(c.picture) + " in frame " + size(c.frame);
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FitCase; without it a failure would print the raw bytes of the case.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << Describe(c);
}

class TowerTierScaleTest : public ::testing::TestWithParam<FitCase> {};

// As large as the frame allows, proportions kept, never enlarged; whatever the scale before.
TEST_P(TowerTierScaleTest, FitsThePictureIntoTheFrame) {
    engine::Runtime runtime;
    engine::Transform& target = runtime.CreateObject("picture").GetTransform();
    // Starts away from 1, so that a result multiplied onto the old scale, or a call that leaves a
    // fitting picture alone, would fail.
    target.SetLocalScale({3.0f, 3.0f, 3.0f});

    TowerManager::SetTierScale(target, Picture("p", GetParam().picture), GetParam().frame);

    EXPECT_FLOAT_EQ(target.LocalScale().x, GetParam().scale);
    EXPECT_FLOAT_EQ(target.LocalScale().y, GetParam().scale);
}

// The smaller of the two ratios decides. For 300 by 600 the width asks for 200/300 but the height
// for 200/600, so the answer is 1/3.
INSTANTIATE_TEST_SUITE_P(Pictures, TowerTierScaleTest,
                         ::testing::Values(FitCase{{400.0f, 200.0f}, {200.0f, 200.0f}, 0.5f},
                                           FitCase{{100.0f, 300.0f}, {200.0f, 200.0f}, 2.0f / 3.0f},
                                           FitCase{{150.0f, 100.0f}, {200.0f, 200.0f}, 1.0f},
                                           // too wide and, once narrowed, still too tall
                                           FitCase{{300.0f, 600.0f}, {200.0f, 200.0f}, 1.0f / 3.0f},
                                           FitCase{{200.0f, 200.0f}, {200.0f, 200.0f}, 1.0f}),
                         test_support::CaseName());

// The buy button's picture: three tier pictures, two number offsets, a 200 × 200 frame.
class TowerImageScalerTest : public ::testing::Test {
protected:
    TowerImageScalerTest() {
        // One offset fewer than there are pictures, so tier 3 already has to fall back on the last
        // offset.
        settings.textOffsets = {{0.0f, -0.1f}, {0.25f, 0.5f}};
        std::vector<const engine::Sprite*> sprites;
        // By reference, because the addresses are kept: a copy would be gone after its turn of the
        // loop. The pictures vector must not grow afterwards for the same reason.
        for (const engine::Sprite& picture : pictures) {
            sprites.push_back(&picture);
        }
        engine::SceneObject& towers = runtime.CreateObject("Towers");
        manager = &runtime.CreateObject("TowerManager")
                       .AddComponent<TowerManager>(
                           [](engine::SceneObject&, int) -> TowerController& {
                               ADD_FAILURE() << "no tower is built here";
                               std::abort();
                           },
                           towers, setups, sprites, settings, balance, false, false);

        auto& canvas = runtime.CreateObject("Canvas").AddComponent<engine::Canvas>();
        engine::SceneObject& pictureObject = runtime.CreateObject("Picture", &canvas.Object());
        engine::SceneObject& numberObject = runtime.CreateObject("Number", &pictureObject);
        numberObject.AddComponent<engine::RectTransform>();
        scaler = &pictureObject.AddComponent<TowerImageScaler>();
        scaler->rect = &pictureObject.AddComponent<engine::RectTransform>();
        scaler->image = &pictureObject.AddComponent<engine::Image>();
        scaler->text = &numberObject.AddComponent<engine::Text>();
        scaler->highlightDuration = 0.5f;
        scaler->highlightScale = 2.0f;
        scaler->maxRectSize = {200.0f, 200.0f};
        scaler->manager = manager;
        scaler->settings = &settings;
    }

    float Scale() const { return scaler->rect->GetTransform().LocalScale().x; }
    Vector2 NumberAt() const { return scaler->text->GetRectTransform()->AnchoredPosition(); }
    // In real time: the pop does not wait for a paused game.
    void RunPaused(float seconds) {
        runtime.GetTime().SetTimeScale(0.0f);
        // A sixteenth is exact in binary, so the steps add up without drift. A time that is no
        // multiple is rounded up: 0.1 takes two steps, 0.125 seconds.
        for (float t = 0.0f; t < seconds; t += 1.0f / 16.0f) {
            runtime.Step(1.0f / 16.0f);
        }
    }

    engine::Runtime runtime{{.echoLog = false}};
    TowerSettings settings;
    BalanceSettings balance;
    std::vector<TowerSetup> setups;
    // Filled before the constructor body runs, which takes the addresses. The third pivot is off
    // centre, so a number placed by the picture's middle would be caught.
    std::vector<engine::Sprite> pictures{Picture("look1", {100.0f, 100.0f}),
                                         Picture("look2", {400.0f, 200.0f}),
                                         Picture("look3", {100.0f, 300.0f}, {0.5f, 0.25f})};
    TowerManager* manager = nullptr;
    TowerImageScaler* scaler = nullptr;
};

TEST_F(TowerImageScalerTest, ShowsTheTierPictureFittedWithItsNumberOnIt) {
    scaler->tier = 2;
    scaler->ShowCurrent();

    EXPECT_EQ(scaler->image->sprite->name, "look2");
    EXPECT_EQ(scaler->rect->Size(), (Vector2{400.0f, 200.0f}));
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    EXPECT_EQ(scaler->text->text, "2");
    // The picture's pivot in pixels plus the tier's offset in hundreds of pixels.
    EXPECT_FLOAT_EQ(NumberAt().x, 200.0f + 25.0f);
    EXPECT_FLOAT_EQ(NumberAt().y, 100.0f + 50.0f);
}

TEST_F(TowerImageScalerTest, TiersPastTheLastPictureAndOffsetKeepTheLastOnes) {
    scaler->tier = 7;
    scaler->ShowCurrent();

    EXPECT_EQ(scaler->image->sprite->name, "look3");
    EXPECT_FLOAT_EQ(Scale(), 2.0f / 3.0f);
    EXPECT_EQ(scaler->text->text, "7");
    EXPECT_FLOAT_EQ(NumberAt().x, 50.0f + 25.0f);
    // A quarter of 300 is 75, from the picture's own pivot; the offset of 0.5 adds 50.
    EXPECT_FLOAT_EQ(NumberAt().y, 75.0f + 50.0f);
}

TEST_F(TowerImageScalerTest, ANewTierPopsFromTheHighlightSizeBackToItsFittedSize) {
    scaler->SetTier(2);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);  // the fitted 0.5, doubled
    RunPaused(0.1f);
    EXPECT_NE(Scale(), 0.5f);
    RunPaused(0.5f);
    EXPECT_FLOAT_EQ(Scale(), 0.5f);

    scaler->ShowNext();
    EXPECT_EQ(scaler->tier, 3);
    // No pop here: the scale is at the fitted size at once.
    EXPECT_FLOAT_EQ(Scale(), 2.0f / 3.0f);
    scaler->ResetToFirst();
    EXPECT_EQ(scaler->tier, 1);
    EXPECT_EQ(scaler->text->text, "1");
    // The 100 by 100 picture is smaller than the frame and stays at 1; a pop would show 2.
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(TowerImageScalerTest, AShowDuringAPopStopsItSoTheNewSizeStays) {
    scaler->SetTier(2);
    RunPaused(0.125f);

    scaler->ShowNext();
    // Longer than the 0.375 seconds the first pop had left, so if it were still running it would
    // have ended on tier 2's 0.5.
    RunPaused(0.5f);

    EXPECT_FLOAT_EQ(Scale(), 2.0f / 3.0f);
}

}  // namespace
