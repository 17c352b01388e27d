// The skeletal body on a scene object: its parts in the draw list (place, turn, mirror, tint,
// order), its time streams, and that a warmed-up body allocates nothing per frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "SkeletonFigure.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

using engine::DrawItem;
using engine::skeleton::SkeletonAnimation;
using engine::skeleton::TrackEntry;
using engine::skeleton::test::LoadFigure;

class SkeletonAnimationTest : public ::testing::Test {
protected:
    SkeletonAnimationTest() { object.GetTransform().SetLocalPosition({2.0f, 3.0f, 0.0f}); }

    // The items stay valid until the next Draw.
    const std::vector<DrawItem>& Draw() {
        drawList.Build(runtime);
        return drawList.Items();
    }
    const DrawItem* Find(const std::vector<DrawItem>& items, const std::string& sprite) {
        for (const DrawItem& item : items) {
            if (item.sprite != nullptr && item.sprite->name == sprite) {
                return &item;
            }
        }
        return nullptr;
    }

    engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
    engine::SceneObject& object = runtime.CreateObject("enemy");
    SkeletonAnimation& body = object.AddComponent<SkeletonAnimation>(LoadFigure());
    engine::DrawList drawList;
};

TEST_F(SkeletonAnimationTest, DrawsOnePartPerSlotInSlotOrderInsideItsGroup) {
    // Another sprite whose order lies between the parts' orders must not land among them.
    engine::SceneObject& other = runtime.CreateObject("other");
    auto& between = other.AddComponent<engine::SpriteRenderer>(
        engine::skeleton::test::MakeSprite("other", {108, 108}, {0.5f, 0.5f}));
    between.sortingOrder = 1;
    body.Group().sortingOrder = 5;

    runtime.Step(1.0f / 60.0f);
    ASSERT_EQ(body.Parts().size(), 3u);
    EXPECT_EQ(object.GetComponent<engine::SortingGroup>(), &body.Group());
    EXPECT_EQ(object.Children().size(), 3u);
    EXPECT_EQ(object.Children()[2]->Name(), "eyes");

    std::vector<std::string> drawn;
    for (const DrawItem& item : Draw()) {
        drawn.push_back(item.sprite->name);
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"other", "body", "hand", "eyes/open"}));
}

TEST_F(SkeletonAnimationTest, PlacesTurnsMirrorsAndTintsThePartsFromThePose) {
    body.GetAnimationState().SetAnimation(0, "wave", false);
    runtime.Step(0.5f);  // the arm at 45 degrees

    // The hand's picture is pinned at its left edge on the arm, so its centre lies one unit out
    // along the arm from the arm's bone at (1, 0), all from the object at (2, 3).
    const float reach = std::sqrt(0.5f);
    std::vector<DrawItem> items = Draw();
    const DrawItem* hand = Find(items, "hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_NEAR(hand->position.x, 3.0f + reach, 1e-5f);
    EXPECT_NEAR(hand->position.y, 3.0f + reach, 1e-5f);
    EXPECT_NEAR(hand->rotation, 45.0f, 1e-4f);
    EXPECT_NEAR(hand->size.x, 2.0f, 1e-5f);
    EXPECT_FALSE(hand->flipX);
    EXPECT_FLOAT_EQ(hand->color.a, 128.0f / 255.0f);  // the slot's tint

    body.GetSkeleton().SetScale({-1.0f, 1.0f});
    body.SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    body.Update(0.0f);
    items = Draw();
    hand = Find(items, "hand");
    EXPECT_NEAR(hand->position.x, 1.0f - reach, 1e-5f);
    EXPECT_NEAR(hand->position.y, 3.0f + reach, 1e-5f);
    EXPECT_NEAR(hand->rotation, -45.0f, 1e-4f);
    EXPECT_TRUE(hand->flipX);
    EXPECT_FLOAT_EQ(hand->color.a, 0.5f * 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(Find(items, "body")->color.a, 0.5f);
}

// A tween writes the colour after the frame's ticks; it must be what the frame draws.
TEST_F(SkeletonAnimationTest, ColourSetBetweenTicksIsDrawnAtOnce) {
    runtime.Step(1.0f / 60.0f);
    body.SetColor({1.0f, 0.0f, 0.0f, 0.25f});
    const DrawItem* eyes = Find(Draw(), "eyes/open");
    ASSERT_NE(eyes, nullptr);
    EXPECT_EQ(eyes->color, (engine::Color{1.0f, 0.0f, 0.0f, 0.25f}));
}

TEST_F(SkeletonAnimationTest, SlotWithoutAnAttachmentIsLeftOutAndSkinsShowAtOnce) {
    body.GetAnimationState().SetAnimation(0, "blink", false);
    runtime.Step(0.375f);
    EXPECT_EQ(Find(Draw(), "eyes/open"), nullptr);
    EXPECT_EQ(Find(Draw(), "eyes/closed"), nullptr);
    EXPECT_FALSE(body.Parts()[2]->enabled);

    body.GetAnimationState().ClearTracks();
    ASSERT_TRUE(body.SetSkin("red"));
    EXPECT_NE(Find(Draw(), "body_red"), nullptr);
    EXPECT_NE(Find(Draw(), "eyes/open"), nullptr);
    EXPECT_FALSE(body.SetSkin("blue"));
}

TEST_F(SkeletonAnimationTest, TicksOnScaledTimeUnlessToldToUseUnscaledTime) {
    TrackEntry* wave = body.GetAnimationState().SetAnimation(0, "wave", true);
    runtime.GetTime().SetTimeScale(0.0f);
    runtime.Step(0.25f);
    EXPECT_FLOAT_EQ(wave->TrackTime(), 0.0f);
    body.updateUnscaled = true;
    runtime.Step(0.25f);
    EXPECT_FLOAT_EQ(wave->TrackTime(), 0.25f);
    // A routine may also drive it with its own time, as a paused drop's animations are.
    body.updateUnscaled = false;
    body.Update(0.25f);
    EXPECT_FLOAT_EQ(wave->TrackTime(), 0.5f);
}

// A frame that is not drawn moves the animations on, handlers included, and poses nothing; the
// next drawn frame shows the pose of the time reached, as a body posed every frame shows it.
TEST_F(SkeletonAnimationTest, OnlyDrawnFramesPoseTheParts) {
    engine::SceneObject& twin = runtime.CreateObject("twin");
    twin.GetTransform().SetLocalPosition({2.0f, 3.0f, 0.0f});
    auto& everyFrame = twin.AddComponent<SkeletonAnimation>(LoadFigure());
    int completions = 0;
    TrackEntry* wave = body.GetAnimationState().SetAnimation(0, "wave", true);
    wave->SetOnComplete([&completions](TrackEntry&) { ++completions; });
    everyFrame.GetAnimationState().SetAnimation(0, "wave", true);
    runtime.Step(1.0f / 60.0f);
    Draw();
    const engine::Vector3 before = body.Parts()[1]->GetTransform().Position();

    for (int frame = 0; frame < 75; ++frame) {
        runtime.Step(1.0f / 60.0f);
        everyFrame.PrepareDraw();
    }
    EXPECT_EQ(completions, 1) << "the loop's end is heard without a drawn frame";
    EXPECT_TRUE(body.PosePending());
    EXPECT_EQ(body.Parts()[1]->GetTransform().Position(), before) << "nothing posed headless";

    Draw();
    EXPECT_FALSE(body.PosePending());
    EXPECT_EQ(body.Parts()[1]->GetTransform().Position(),
              everyFrame.Parts()[1]->GetTransform().Position());
    EXPECT_EQ(body.Parts()[1]->GetTransform().Rotation().ZDegrees(),
              everyFrame.Parts()[1]->GetTransform().Rotation().ZDegrees());
}

// Enemies play looping walks with per-loop handlers, hit reactions that fade out on track 1,
// and switch walks as they turn; once every entry and part exists, none of it allocates.
TEST(SkeletonAllocationTest, WarmedUpBodiesAllocateNothingPerFrame) {
    engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
    auto data = LoadFigure();
    std::vector<SkeletonAnimation*> bodies;
    int completions = 0;
    for (int i = 0; i < 50; ++i) {
        engine::SceneObject& object = runtime.CreateObject("enemy");
        bodies.push_back(&object.AddComponent<SkeletonAnimation>(data));
    }
    auto playRound = [&](int round) {
        for (SkeletonAnimation* body : bodies) {
            auto& state = body->GetAnimationState();
            TrackEntry* walk = state.SetAnimation(0, round % 2 == 0 ? "step" : "turn", true);
            walk->SetMixDuration(0.1f);
            walk->SetOnComplete([&completions](TrackEntry&) { ++completions; });
            TrackEntry* hit = state.SetAnimation(1, "blink", false);
            hit->SetOnComplete([&state](TrackEntry&) { state.SetEmptyAnimation(1, 0.2f); });
            body->GetSkeleton().SetScale({round % 2 == 0 ? 1.0f : -1.0f, 1.0f});
        }
        // Just over a second: two loops of the step, one of the turn.
        for (int frame = 0; frame < 61; ++frame) {
            runtime.Step(1.0f / 60.0f);
        }
    };
    playRound(0);
    playRound(1);

    long allocations = 0;
    {
        CountAllocations count;
        for (int round = 2; round < 6; ++round) {
            playRound(round);
        }
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(completions, 50 * 9);
    EXPECT_TRUE(bodies[0]->GetAnimationState().GetCurrent(1)->IsEmptyAnimation());
}

}  // namespace
