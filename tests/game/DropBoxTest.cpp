#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/Drops/DropController.h"
#include "game/Drops/DropManager.h"
#include "game/Drops/DropSettings.h"
#include "game/Drops/DropVisuals.h"
#include "game/Scene/GameContent.h"
#include "game/Tower/TowerStats.h"

namespace {

using Drops::DropController;
using Powerups::PowerupType;

constexpr float kFrame = 1.0f / 60.0f;
const std::filesystem::path kContent = TIERFALL_CONTENT_DIR;

// One box of the shipped look and settings, alone: no managers, so a test sees the box's own
// behaviour. Falls take a second at the fixture's speed of 4 units per second.
class DropBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto content = GameContent::Load(kContent);
        ASSERT_TRUE(content.Ok()) << content.Error();
        settings_ = content.Value().drops;
        settings_.dropFallSpeed = 4.0f;
        std::string error;
        ASSERT_TRUE(sprites_.LoadFolder((kContent / "sprites").string(), &error)) << error;
        auto visuals = Drops::DropVisuals::Load(kContent, sprites_, settings_);
        ASSERT_TRUE(visuals.Ok()) << visuals.Error();
        visuals_ = visuals.Value();
        drop_ = &Drops::DropVisuals::Build(runtime_.CreateObject("Drops"), visuals_.get());
        drop_->Initialize(settings_, nullptr);
        landed_ = drop_->OnLandedEvent.Subscribe([this] { ++landings_; });
    }

    void FallTo(engine::Vector3 target) {
        drop_->Activate(PowerupType::Freeze, target + engine::Vector3{0.0f, 4.0f, 0.0f}, target);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            runtime_.Step(kFrame);
        }
    }
    const engine::SortingGroup& Box() const { return *drop_->GetParts().boxGroup; }
    const engine::SortingGroup& Parachute() const { return *drop_->GetParts().parachuteGroup; }
    // The picture the body shows in the named slot, "" for none.
    static std::string Shown(engine::skeleton::SkeletonAnimation& body, const char* slot) {
        const int index = body.GetSkeleton().Data().FindSlot(slot);
        const engine::SpriteRenderer* part = body.Parts()[static_cast<size_t>(index)];
        return part->enabled && part->sprite ? part->sprite->name : "";
    }

    engine::Runtime runtime_{{.echoLog = false}};
    engine::SpriteCatalog sprites_;
    Drops::DropSettings settings_;
    std::shared_ptr<const Drops::DropVisuals> visuals_;
    DropController* drop_ = nullptr;
    engine::ScopedConnection landed_;
    int landings_ = 0;
};

}  // namespace

// While falling, boxes that land lower are drawn in front: the order is -1000 × landing y cut
// toward zero (not rounded, not floored), the parachute one above; landed, the box moves to
// order 0 of the landed layer and the collapsing parachute keeps its place.
TEST_F(DropBoxTest, DrawOrderFollowsTheLandingHeightUntilTheBoxLands) {
    struct Case {
        float landingY;
        int boxOrder;
    };
    for (const Case& c : std::vector<Case>{
             {1.25f, -1250}, {-0.75f, 750}, {0.3337f, -333}, {-0.6666f, 666}, {0.0f, 0}}) {
        SCOPED_TRACE(c.landingY);
        FallTo({0.5f, c.landingY, 0.0f});
        EXPECT_EQ(Box().sortingOrder, c.boxOrder);
        EXPECT_EQ(Parachute().sortingOrder, c.boxOrder + 1);
        EXPECT_EQ(Box().sortingLayer, settings_.fallSortingLayer);
        EXPECT_EQ(Parachute().sortingLayer, settings_.fallSortingLayer);

        Step(61);
        ASSERT_FALSE(drop_->IsFalling());
        EXPECT_EQ(Box().sortingOrder, 0);
        EXPECT_EQ(Box().sortingLayer, settings_.dropSortingLayer);
        EXPECT_EQ(Parachute().sortingOrder, c.boxOrder + 1);
        EXPECT_EQ(Parachute().sortingLayer, settings_.fallSortingLayer);
    }
}

// The fall is a constant speed to the landing point; the landing is announced once and the
// box stays tappable while it waits.
TEST_F(DropBoxTest, FallsAtTheSettingsSpeedAndLandsOnce) {
    const engine::Vector3 target{1.0f, -2.0f, 0.0f};
    FallTo(target);
    EXPECT_TRUE(drop_->Object().ActiveSelf());
    EXPECT_TRUE(drop_->IsClickable());
    EXPECT_TRUE(drop_->GetParts().touchCollider->Enabled());
    Step(30);
    EXPECT_TRUE(drop_->IsFalling());
    EXPECT_NEAR(drop_->GetTransform().Position().y, target.y + 2.0f, 0.1f);
    Step(31);
    EXPECT_FALSE(drop_->IsFalling());
    EXPECT_EQ(landings_, 1);
    EXPECT_NEAR((drop_->GetTransform().Position() - target).Length(), 0.0f, 1e-4f);
    Step(120);
    EXPECT_EQ(landings_, 1);
    EXPECT_TRUE(drop_->IsClickable());
}

// Opened in mid-air, the box stops where it is: no landing follows and it takes no more taps.
// (The game scene's tests follow its powerup to the board.)
TEST_F(DropBoxTest, OpeningInMidAirStopsTheFallAndNeverLands) {
    FallTo({0.0f, 0.0f, 0.0f});
    Step(20);
    const engine::Vector3 stoppedAt = drop_->GetTransform().Position();
    drop_->OnClickConfirmed();
    EXPECT_FALSE(drop_->IsClickable());
    EXPECT_FALSE(drop_->IsInteractable());
    EXPECT_FALSE(drop_->GetParts().touchCollider->Enabled());

    Step(90);
    EXPECT_EQ(landings_, 0);
    EXPECT_EQ(drop_->GetTransform().Position().y, stoppedAt.y);
}

// The despawn wait runs on real time: a paused game still clears opened boxes away.
TEST_F(DropBoxTest, TheOpenedBoxLeavesAfterTheDespawnWaitEvenWhilePaused) {
    FallTo({0.0f, 0.0f, 0.0f});
    Step(70);
    drop_->OnClickConfirmed();
    runtime_.GetTime().SetTimeScale(0.0f);
    const int waitFrames = static_cast<int>(settings_.despawnWaitTime / kFrame);
    Step(waitFrames - 2);
    EXPECT_TRUE(drop_->Object().ActiveSelf());
    Step(4);
    EXPECT_FALSE(drop_->Object().ActiveSelf());
}

// Each content wears its own crate band; a box reused for another content changes its look.
TEST_F(DropBoxTest, TheBoxWearsTheSkinOfItsContent) {
    engine::skeleton::SkeletonAnimation& box = *drop_->GetParts().boxAnimation;
    engine::skeleton::SkeletonAnimation& parachute = *drop_->GetParts().parachuteAnimation;
    struct Case {
        PowerupType type;
        const char* band;
    };
    for (const Case& c : std::vector<Case>{{PowerupType::Poison, "drops/band_poison"},
                                           {PowerupType::Freeze, "drops/band_freeze"},
                                           {PowerupType::AreaDamage, "drops/band_area"}}) {
        drop_->Activate(c.type, {0.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
        Step(1);
        EXPECT_EQ(Shown(box, "band"), c.band);
        EXPECT_EQ(Shown(box, "canopy"), "");
        EXPECT_EQ(Shown(parachute, "canopy"), "drops/canopy");
        EXPECT_EQ(Shown(parachute, "band"), "");
    }
    TowerStats tier2;
    tier2.tier = 2;
    drop_->Activate(tier2, {0.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    Step(1);
    EXPECT_EQ(Shown(box, "band"), "drops/band_tower");
    EXPECT_EQ(drop_->SavedData(), 2);
}

// While the game is paused, a box switched to real time keeps its animations going but holds
// its place in the air; back on game time, its animations pause with the game again.
TEST_F(DropBoxTest, UnscaledTimeKeepsAPausedBoxAnimatedInMidAir) {
    FallTo({0.0f, 0.0f, 0.0f});
    Step(10);
    runtime_.GetTime().SetTimeScale(0.0f);
    Step(1);
    const engine::Vector3 heldAt = drop_->GetTransform().Position();
    auto trackTime = [](engine::skeleton::SkeletonAnimation* body) {
        return body->GetAnimationState().GetCurrent(0)->TrackTime();
    };
    const float boxBefore = trackTime(drop_->GetParts().boxAnimation);
    const float parachuteBefore = trackTime(drop_->GetParts().parachuteAnimation);

    drop_->SetToUnscaledTime();
    Step(30);
    EXPECT_EQ(drop_->GetTransform().Position().y, heldAt.y);
    EXPECT_NEAR(trackTime(drop_->GetParts().boxAnimation) - boxBefore, 0.5f, 0.02f);
    EXPECT_NEAR(trackTime(drop_->GetParts().parachuteAnimation) - parachuteBefore, 0.5f, 0.02f);

    drop_->SetToNormalTime();
    const float boxPaused = trackTime(drop_->GetParts().boxAnimation);
    Step(30);
    EXPECT_EQ(trackTime(drop_->GetParts().boxAnimation), boxPaused);
    EXPECT_EQ(drop_->GetTransform().Position().y, heldAt.y);
}

// A box that opened, collapsed and went back to the pool looks as it first did when it falls
// again: no part stays faded, shrunk or flown off from its last opening.
TEST_F(DropBoxTest, AReusedBoxFallsLookingAsItFirstDid) {
    struct Look {
        bool shown;
        float alpha;
        engine::Vector3 position;
        engine::Vector3 scale;
    };
    auto lookOf = [this] {
        std::vector<Look> looks;
        for (auto* body : {drop_->GetParts().boxAnimation, drop_->GetParts().parachuteAnimation}) {
            for (const engine::SpriteRenderer* part : body->Parts()) {
                const engine::Transform& t = part->GetTransform();
                looks.push_back({part->enabled, part->color.a, t.LocalPosition(), t.LocalScale()});
            }
        }
        return looks;
    };
    FallTo({0.0f, 0.0f, 0.0f});
    Step(1);
    const std::vector<Look> first = lookOf();
    Step(70);
    drop_->OnClickConfirmed();
    Step(120);
    ASSERT_FALSE(drop_->Object().ActiveSelf());

    FallTo({0.0f, 0.0f, 0.0f});
    Step(1);
    const std::vector<Look> again = lookOf();
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(again[i].shown, first[i].shown);
        if (!first[i].shown) {
            continue;
        }
        EXPECT_NEAR(again[i].alpha, first[i].alpha, 1e-4f);
        EXPECT_NEAR((again[i].position - first[i].position).Length(), 0.0f, 1e-3f);
        EXPECT_NEAR((again[i].scale - first[i].scale).Length(), 0.0f, 1e-3f);
    }
}
