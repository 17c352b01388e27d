// The onboarding's overlay as the script drives it: the hand's placements and gestures, the
// spotlight's fades and the texts' show and hide, all of which keep running while the game is
// paused.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "game/Systems/InputManager.h"
#include "game/Systems/TimeManager.h"
#include "tests/game/Onboarding/OnboardingGame.h"
#include "tests/support/TempDir.h"

namespace {

using Gesture = OnboardingPointer::Gesture;
using TextId = OnboardingSettings::TextIndex;

// A game past its first play with the overlay switched on by hand and the game paused, so that
// only unscaled time moves the overlay.
class OnboardingOverlayTest : public ::testing::Test {
protected:
    OnboardingOverlayTest()
        : game_(OnboardingGame::LoadContent(), dir_.Path() / "prefs.sqlite3",
                [](engine::PreferenceStore& prefs) {
                    prefs.SetInt("BuildCode", 1);
                    prefs.SetInt(OnboardingManager::SaveKey, 1);
                }) {
        game_.Step(2);
        game_.Parts().onboardingCanvas->SetActive(true);
        TimeManager::Pause(this);
        game_.Step();
    }
    ~OnboardingOverlayTest() override { TimeManager::Resume(this); }

    engine::RectTransform& PointerRect() {
        return *game_.Pointer().Object().GetComponent<engine::RectTransform>();
    }
    float PointerAlpha() { return game_.Pointer().Object().GetComponent<engine::Image>()->color.a; }
    float PointerAngle() { return game_.Pointer().GetTransform().Rotation().ZDegrees(); }
    engine::RectTransform& Canvas() {
        return *game_.Parts().onboardingCanvas->GetComponent<engine::RectTransform>();
    }
    const OnboardingSettings& Settings() { return content_.onboarding; }
    void StepSeconds(float seconds) {
        game_.Step(static_cast<int>(std::ceil(seconds * 60.0f)) + 1);
    }

    TempDir dir_;
    GameContent content_ = OnboardingGame::LoadContent();
    OnboardingGame game_;
};

struct BoxPlace {
    const char* name;
    float worldX;
    bool mirrored;
};

void PrintTo(const BoxPlace& place, std::ostream* out) {
    *out << place.name;
}

class OnboardingPointerPlacementTest : public OnboardingOverlayTest,
                                       public ::testing::WithParamInterface<BoxPlace> {};

// The stored placement is for a box in the right half; a box in the left half, the middle
// included, gets its mirror image.
TEST_P(OnboardingPointerPlacementTest, TheHandStandsBesideTheBoxMirroredInTheLeftHalf) {
    const BoxPlace& place = GetParam();
    engine::SceneObject& box = game_.Runtime().CreateObject("Box Target");
    box.GetTransform().SetPosition({place.worldX, 2.4f, 0.0f});
    const engine::Vector2 q = InputManager::GetPositionInCanvas(box.GetTransform(), Canvas());
    ASSERT_EQ(q.x <= Canvas().Size().x * 0.5f, place.mirrored) << "the case is where it says";

    game_.Pointer().DropAnimation(box.GetTransform());
    const OnboardingPointerSettings& hand = Settings().pointer;
    const float side = place.mirrored ? -1.0f : 1.0f;
    EXPECT_NEAR(PointerRect().AnchoredPosition().x, q.x + side * hand.dropLeftOffset.x, 0.01f);
    EXPECT_NEAR(PointerRect().AnchoredPosition().y, q.y + hand.dropLeftOffset.y, 0.01f);
    EXPECT_NEAR(PointerAngle(), side * hand.dropLeftRotation.z, 0.01f);
    EXPECT_EQ(game_.Pointer().CurrentGesture(), Gesture::Drop);
}

INSTANTIATE_TEST_SUITE_P(Boxes, OnboardingPointerPlacementTest,
                         ::testing::Values(BoxPlace{"LeftHalf", -2.0f, true},
                                           BoxPlace{"Middle", 0.0f, true},
                                           BoxPlace{"RightHalf", 2.0f, false}),
                         [](const ::testing::TestParamInfo<BoxPlace>& info) {
                             return std::string(info.param.name);
                         });

// With the game paused the hand grows in and then hovers back along its own axis and forward.
TEST_F(OnboardingOverlayTest, TheHandAppearsAndHoversWhileTheGameIsPaused) {
    const OnboardingPointerSettings& hand = Settings().pointer;
    game_.Pointer().ButtonAnimation();
    const engine::Vector2 placed = PointerRect().AnchoredPosition();
    StepSeconds(hand.showDuration);
    EXPECT_NEAR(PointerAlpha(), 1.0f, 1e-4f);
    EXPECT_NEAR(game_.Pointer().GetTransform().LocalScale().x, 1.0f, 1e-4f);

    // Half a hover leg later it is on its way back; a whole leg later it is hoverDistance away.
    float farthest = 0.0f;
    for (int frame = 0; frame < static_cast<int>(hand.hoverDuration * 60.0f) * 2; ++frame) {
        game_.Step();
        const engine::Vector2 now = PointerRect().AnchoredPosition();
        farthest = std::max(farthest, std::hypot(now.x - placed.x, now.y - placed.y));
    }
    EXPECT_NEAR(farthest, hand.hoverDistance, 1.0f);
}

// Hide followed at once by a show leaves the hand visible: the pending switch-off is cancelled.
TEST_F(OnboardingOverlayTest, AShowRightAfterAHideKeepsTheHand) {
    game_.Pointer().ButtonAnimation();
    StepSeconds(0.5f);
    game_.Pointer().Hide();
    EXPECT_EQ(game_.Pointer().CurrentGesture(), Gesture::None);
    game_.Pointer().ButtonAnimation();
    StepSeconds(Settings().pointer.hideDuration + Settings().pointer.showDuration);
    EXPECT_TRUE(game_.Pointer().Object().ActiveSelf());
    EXPECT_NEAR(PointerAlpha(), 1.0f, 1e-4f);
    EXPECT_EQ(game_.Pointer().CurrentGesture(), Gesture::Button);

    // Hidden for good, the hand is switched off once the shrink is over, paused or not.
    game_.Pointer().Hide();
    StepSeconds(Settings().pointer.hideDuration);
    EXPECT_FALSE(game_.Pointer().Object().ActiveSelf());
}

// The drag gesture loops from the first slot to the second; a box shown meanwhile replaces it by
// a hover at the box.
TEST_F(OnboardingOverlayTest, TheDragGestureLoopsUntilABoxReplacesIt) {
    const OnboardingPointerSettings& hand = Settings().pointer;
    engine::Transform& from = game_.Slot(0).GetTransform();
    engine::Transform& to = game_.Slot(6).GetTransform();
    game_.Pointer().DragAnimation(from, to);
    const engine::Vector2 a =
        InputManager::GetPositionInCanvas(from, Canvas()) + hand.dragFromOffset;
    const engine::Vector2 b = InputManager::GetPositionInCanvas(to, Canvas()) + hand.dragToOffset;
    auto near = [&](engine::Vector2 p) {
        const engine::Vector2 now = PointerRect().AnchoredPosition();
        return std::hypot(now.x - p.x, now.y - p.y) < 2.0f;
    };
    EXPECT_TRUE(near(b)) << "each cycle starts at the end slot";
    bool reachedStart = false;
    bool backAtTheEnd = false;
    const int cycle = static_cast<int>((hand.dragFromDuration + hand.dragToDuration) * 60.0f);
    for (int frame = 0; frame < 2 * cycle; ++frame) {
        game_.Step();
        reachedStart = reachedStart || near(a);
        backAtTheEnd = backAtTheEnd || (reachedStart && near(b));
    }
    EXPECT_TRUE(reachedStart);
    EXPECT_TRUE(backAtTheEnd);

    engine::SceneObject& box = game_.Runtime().CreateObject("Box Target");
    box.GetTransform().SetPosition({2.0f, 2.4f, 0.0f});
    game_.Pointer().DropAnimation(box.GetTransform());
    const engine::Vector2 q = InputManager::GetPositionInCanvas(box.GetTransform(), Canvas());
    const engine::Vector2 placed = q + hand.dropLeftOffset;
    for (int frame = 0; frame < cycle; ++frame) {
        game_.Step();
        const engine::Vector2 now = PointerRect().AnchoredPosition();
        ASSERT_LE(std::hypot(now.x - placed.x, now.y - placed.y), hand.hoverDistance + 0.5f)
            << "the drag gesture goes on after the box was shown";
    }
}

// The spotlight lights its target and darkens the rest, and both fade out and switch off
// together, also while the game is paused.
TEST_F(OnboardingOverlayTest, TheSpotlightFadesInAtItsTargetAndOutTogether) {
    OnboardingSpotlight& spotlight = *game_.Parts().spotlight;
    engine::SceneObject& darken = *spotlight.Object().Find("Darken");
    spotlight.SetToButton();
    StepSeconds(Settings().spotlight.showDuration);
    const float alpha = Settings().spotlight.alpha;
    EXPECT_NEAR(spotlight.Object().GetComponent<engine::Image>()->color.a, alpha, 1e-4f);
    EXPECT_NEAR(darken.GetComponent<engine::Image>()->color.a, alpha, 1e-4f);
    const engine::Vector2 button =
        InputManager::GetPositionInCanvas(game_.BuyButton().GetTransform(), Canvas());
    const engine::Vector2 lit =
        spotlight.Object().GetComponent<engine::RectTransform>()->AnchoredPosition();
    EXPECT_NEAR(lit.x, button.x + Settings().spotlight.buttonOffset.x, 0.01f);
    EXPECT_NEAR(lit.y, button.y + Settings().spotlight.buttonOffset.y, 0.01f);

    spotlight.Hide();
    EXPECT_FALSE(spotlight.IsShown());
    StepSeconds(Settings().spotlight.hideDuration);
    EXPECT_FALSE(spotlight.Object().ActiveSelf());
    EXPECT_FALSE(darken.ActiveSelf());
}

// The top band sorts above the overlay; the darkening's copy over it sits on a canvas just above
// the band, clipped to the band, and keeps the darkening's place and fade, here at the wave
// starter, whose light reaches into the band.
TEST_F(OnboardingOverlayTest, TheTopBandDarkensWithTheRestAndStaysLitInTheSpotlight) {
    OnboardingSpotlight& spotlight = *game_.Parts().spotlight;
    const engine::SceneObject& darken = *spotlight.Object().Find("Darken");
    engine::SceneObject* shadeObject = game_.Parts().onboardingCanvas->Find("Band Shade");
    ASSERT_NE(shadeObject, nullptr);
    engine::SceneObject& shade = *shadeObject;
    const engine::SceneObject& bandDarken = *shade.Find("Darken");
    const engine::SceneObject& topHud = *game_.Runtime().FindObject("Top HUD");
    const engine::Canvas& shadeCanvas = *shade.GetComponent<engine::Canvas>();
    const engine::Canvas& bandCanvas = *topHud.GetComponent<engine::Canvas>();
    EXPECT_EQ(shadeCanvas.sortingLayer, bandCanvas.sortingLayer);
    EXPECT_GT(shadeCanvas.sortingOrder, bandCanvas.sortingOrder);
    const auto maskCorners =
        shade.Find("Band Mask")->GetComponent<engine::RectTransform>()->WorldCorners();
    const auto bandCorners =
        topHud.Find("Top Band")->GetComponent<engine::RectTransform>()->WorldCorners();
    for (size_t i = 0; i < maskCorners.size(); ++i) {
        EXPECT_NEAR((maskCorners[i] - bandCorners[i]).Length(), 0.0f, 1e-4f) << "corner " << i;
    }
    EXPECT_FALSE(bandDarken.ActiveInHierarchy());

    spotlight.SetToStarter();
    StepSeconds(Settings().spotlight.showDuration);
    EXPECT_TRUE(bandDarken.ActiveInHierarchy());
    EXPECT_NEAR(bandDarken.GetComponent<engine::Image>()->color.a, Settings().spotlight.alpha,
                1e-4f);
    const engine::Vector3 hole = darken.GetTransform().Position();
    EXPECT_NEAR((bandDarken.GetTransform().Position() - hole).Length(), 0.0f, 1e-4f);
    EXPECT_TRUE(engine::RectMask::Reveals(bandDarken, bandCorners[1].XY()));
    EXPECT_FALSE(engine::RectMask::Reveals(bandDarken, hole.XY()))
        << "the starter's card is below the band";

    spotlight.Hide();
    StepSeconds(Settings().spotlight.hideDuration);
    EXPECT_FALSE(bandDarken.ActiveInHierarchy());
}

// A text says it is hidden once per Hide, when its fade is over, also while the game is paused;
// a show during the fade cancels it.
TEST_F(OnboardingOverlayTest, ATextSaysOnceThatItIsHiddenWhenItsFadeIsOver) {
    TutorialText& text = game_.Text(TextId::IntroText);
    int hidden = 0;
    engine::ScopedConnection counted = text.OnTextHidden.Subscribe([&] { ++hidden; });
    text.Show();
    StepSeconds(text.delay + text.showDuration);
    EXPECT_NEAR(text.GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(text.IsShown());

    text.Hide();
    StepSeconds(text.hideDuration * 0.5f);
    text.Show();
    StepSeconds(text.hideDuration);
    EXPECT_EQ(hidden, 0) << "a show during the fade cancels it";
    EXPECT_TRUE(text.Object().ActiveSelf());

    text.Hide();
    StepSeconds(text.hideDuration);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(text.Object().ActiveSelf());
    StepSeconds(1.0f);
    EXPECT_EQ(hidden, 1);
}

// A text that explains a drag keeps its horizontal place and stands at its offset from the slot.
TEST_F(OnboardingOverlayTest, ASlotTextFollowsItsSlotVertically) {
    TutorialText& text = game_.Text(TextId::MoveTowerText);
    auto* rect = text.Object().GetComponent<engine::RectTransform>();
    const float x = rect->AnchoredPosition().x;
    text.Show();
    const TutorialTextSettings& settings = Settings().texts[TextId::MoveTowerText];
    const float slotY = InputManager::GetPositionInCanvas(game_.Slot(6).GetTransform(), Canvas()).y;
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, x);
    EXPECT_NEAR(rect->AnchoredPosition().y, slotY + settings.offset, 0.01f);
}

}  // namespace
