/*
 * Drives an enemy's animator on a tiny skeleton through whole lives: activation, walking, hits,
 * death, fade and the next life. The fixture puts the skeleton component and the animator on one
 * object, and the tests step the runtime in fixed frames, then read the result back from the
 * skeleton's tracks, scale and colour. Track 0 carries the walk or the death, track 1 the skeletal
 * hit. Initialize comes once, before Activate; each life then starts with a direction and a speed,
 * and many tests start a new life without deactivating the old one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/content/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/Enemy/EnemyAnimationSettings.h"
#include "game/Enemy/EnemyAnimator.h"
#include "game/Enemy/EnemySetup.h"

namespace {

using engine::skeleton::SkeletonAnimation;
using engine::skeleton::SkeletonData;
using Powerups::PowerupType;

// One body bone; every animation names itself by its length and by the angle it turns the bone
// to at its end, so a test can tell which one plays and where it stands.
constexpr const char* kSkeleton = R"({
  "bones": [{"name": "root"}, {"name": "body", "parent": "root"}],
  "slots": [{"name": "body", "bone": "body", "attachment": "dot"}],
  "skins": [{"name": "default", "attachments": [{"slot": "body", "name": "dot", "sprite": "dot"}]},
            {"name": "red", "attachments": [{"slot": "body", "name": "dot", "sprite": "dot"}]}],
  "animations": [
    {"name": "up", "duration": 1},
    {"name": "side", "duration": 2},
    {"name": "hitUp", "duration": 0.5},
    {"name": "hitSide", "duration": 0.5},
    {"name": "deathUpLeft", "bones": [{"bone": "body", "rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 80}]}]},
    {"name": "deathUpRight", "duration": 1},
    {"name": "deathSideLeft", "duration": 1},
    {"name": "deathSideRight", "duration": 1},
    {"name": "explodeUp", "duration": 1},
    {"name": "explodeSide", "duration": 1}
  ]})";

// Reads the skeleton through the same reader and catalog types as content from a file. The catalog
// needs only "dot", the one sprite that both skins attach.
std::shared_ptr<const SkeletonData> TestSkeleton() {
    engine::SpriteCatalog sprites;
    engine::Sprite dot;
    dot.name = "dot";
    dot.pixelSize = {10.0f, 10.0f};
    sprites.Add(dot);
    engine::ContentReader reader = engine::ContentReader::FromText(kSkeleton, "Test.json");
    auto data = std::make_shared<SkeletonData>(SkeletonData::Read(reader.Root(), "Test", sprites));
    // An EXPECT, because ASSERT macros return without a value and so cannot stand in a function
    // that returns one.
    EXPECT_TRUE(reader.Ok()) << reader.Error();
    return data;
}

// Values are chosen so that outcomes can be told apart: the hit mix is not zero, so a blend out
// differs from a cut, and each effect set here has its own colour. The plain hit colour is left at
// its default, which the pulse test reads back from the settings.
EnemyAnimationSettings TestSettings() {
    EnemyAnimationSettings s;
    s.moveUpAnimation = "up";
    s.moveSidewaysAnimation = "side";
    s.animationReferenceSpeed = 1.0f;
    s.animationBaseSpeed = 1.0f;
    s.animationSpeedCoefficient = 0.5f;
    s.hitUpAnimation = "hitUp";
    s.hitSidewaysAnimation = "hitSide";
    s.hitMixToNormal = 0.25f;
    s.hitDuration = 0.5f;
    // Full blend at once, so a pulse shows its colour and scale on its first frame.
    s.hitCurve = engine::Curve::Constant(1.0f);
    s.hitScale = 1.5f;
    s.deathUpLeftAnimation = "deathUpLeft";
    s.deathUpRightAnimation = "deathUpRight";
    s.deathSidewaysLeftAnimation = "deathSideLeft";
    s.deathSidewaysRightAnimation = "deathSideRight";
    s.explodeUpAnimation = "explodeUp";
    s.explodeSidewaysAnimation = "explodeSide";
    // Explosions stay off unless a test raises this, so a death plays one of the left or right
    // animations.
    s.explosionChance = 0.0f;
    s.waitTimeBeforeFadeOut = 0.5f;
    s.deathFadeOutDuration = 1.0f;
    s.poisonColor = {0.0f, 1.0f, 0.0f, 1.0f};
    s.freezeColor = {0.0f, 0.0f, 1.0f, 1.0f};
    s.damageColor = {1.0f, 0.5f, 0.0f, 1.0f};
    s.deflectColor = {0.5f, 0.5f, 0.5f, 1.0f};
    return s;
}

// Members are built in the order written: the runtime before the object, the body before the
// animator that drives it. They are destroyed in reverse, so the connection to the animator's
// signal goes first, while the counter and the animator it uses still exist.
class EnemyAnimatorTest : public ::testing::Test {
protected:
    // A power of two, so that tracks and tweens step exactly.
    static constexpr float kFrame = 1.0f / 8.0f;

    engine::Runtime runtime{{.echoLog = false}};
    // The animator must see later changes here: the explosion test edits the chance long after
    // Initialize.
    EnemyAnimationSettings settings = TestSettings();
    EnemySetup setup;
    engine::SceneObject& object = runtime.CreateObject("Enemy");
    SkeletonAnimation& body = object.AddComponent<SkeletonAnimation>(TestSkeleton());
    EnemyAnimator& animator = object.AddComponent<EnemyAnimator>();
    int finished = 0;
    engine::ScopedConnection finishedConnection =
        animator.OnDeathAnimationFinished.Subscribe([this] { ++finished; });

    EnemyAnimatorTest() {
        setup.bodyScale = {2.0f, 3.0f};
        animator.Initialize(body, settings);
    }

    // A life as the controller starts it: activation, then the movement's first reports.
    void Start(float speed = 1.0f) {
        // Activation precedes the direction and the speed, since the first ChangeDirection of a
        // life is what starts the walk at a random phase.
        animator.Activate(setup, "red");
        animator.ChangeDirection(EnemyDirection::Up);
        animator.SetSpeed(speed);
    }
    // Eight frames make one second, so a count of 4 is 0.5 s.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime.Step(kFrame);
        }
    }
    engine::skeleton::TrackEntry* Track(int track) {
        return body.GetAnimationState().GetCurrent(track);
    }
    std::string Playing(int track) {
        // "(none)" means the track has no entry at all. A hit that has ended leaves an empty
        // animation on its track instead, so tests for that look at IsEmptyAnimation rather than
        // at the name.
        auto* entry = Track(track);
        return entry == nullptr ? "(none)" : entry->GetAnimation().Name();
    }
    engine::Vector2 Scale() { return body.GetSkeleton().GetScale(); }
};

// Two scales are at work: the skeleton's takes the setup's body scale, while the object's
// transform takes the pop. The pop is under way after one frame and over by the fifth, 0.625 s in.
TEST_F(EnemyAnimatorTest, ActivationWearsTheSkinAndPopsTheBodyIn) {
    Start();
    EXPECT_EQ(body.GetSkeleton().GetSkin()->Name(), "red");
    EXPECT_EQ(Scale(), (engine::Vector2{2.0f, 3.0f}));
    Frames(1);
    EXPECT_LT(object.GetTransform().LocalScale().x, 1.0f);
    EXPECT_GT(object.GetTransform().LocalScale().x, 0.12f);
    EXPECT_LT(body.GetColor().a, 1.0f);
    Frames(4);
    EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(body.GetColor().a, 1.0f);
}

TEST_F(EnemyAnimatorTest, WalksByDirectionMirroredForLeftAndKeepsTheStepPhase) {
    Start();
    EXPECT_EQ(Playing(0), "up");
    EXPECT_TRUE(Track(0)->Loop());
    // The first walk starts at a random phase; put it a quarter into the step.
    Track(0)->SetTrackTime(0.25f);

    // The phase carries over as a share of the animation's length: 0.25 s of the 1 s "up" is a
    // quarter, which is 0.5 s of the 2 s "side". The turn back up gives 0.25 s again.
    animator.ChangeDirection(EnemyDirection::Left);
    EXPECT_EQ(Playing(0), "side");
    EXPECT_FLOAT_EQ(Track(0)->TrackTime(), 0.5f);
    // Left reuses the sideways animation with the x scale negated; y keeps its 3. Right and Up
    // must restore the positive sign.
    EXPECT_EQ(Scale(), (engine::Vector2{-2.0f, 3.0f}));

    animator.ChangeDirection(EnemyDirection::Up);
    EXPECT_EQ(Playing(0), "up");
    EXPECT_FLOAT_EQ(Track(0)->TrackTime(), 0.25f);
    EXPECT_EQ(Scale(), (engine::Vector2{2.0f, 3.0f}));

    animator.ChangeDirection(EnemyDirection::Right);
    EXPECT_EQ(Scale(), (engine::Vector2{2.0f, 3.0f}));
    EXPECT_EQ(animator.CurrentDirection(), EnemyDirection::Right);
}

// No frame is stepped, so the track time is the starting phase itself, at most the 1 s length of
// "up". Six lives need to give only two different phases, so a chance repeat does no harm.
TEST_F(EnemyAnimatorTest, FirstWalksOfALifeStartAtSpreadPhases) {
    std::set<float> phases;
    for (int life = 0; life < 6; ++life) {
        Start();
        phases.insert(Track(0)->TrackTime());
        EXPECT_LE(Track(0)->TrackTime(), 1.0f);
    }
    EXPECT_GT(phases.size(), 1u);
}

// The expected paces follow base + (speed - reference) * coefficient: speed 2 gives 1 + 1 * 0.5 =
// 1.5, and speed 0.5 gives 1 - 0.5 * 0.5 = 0.75. A turn starts another animation, which must take
// over the current pace.
TEST_F(EnemyAnimatorTest, WalkPaceFollowsTheSpeedAcrossTurns) {
    Start(1.0f);
    EXPECT_FLOAT_EQ(Track(0)->TimeScale(), 1.0f);
    animator.SetSpeed(2.0f);
    EXPECT_FLOAT_EQ(Track(0)->TimeScale(), 1.5f);
    animator.ChangeDirection(EnemyDirection::Right);
    EXPECT_FLOAT_EQ(Track(0)->TimeScale(), 1.5f);
    animator.SetSpeed(0.5f);
    EXPECT_FLOAT_EQ(Track(0)->TimeScale(), 0.75f);
}

TEST_F(EnemyAnimatorTest, HitPulsesInTheEffectsColour) {
    struct Case {
        PowerupType effect;
        engine::Color color;
    };
    const Case cases[] = {
        {PowerupType::None, settings.hitColor},
        {PowerupType::Poison, settings.poisonColor},
        {PowerupType::Freeze, settings.freezeColor},
        {PowerupType::AreaDamage, settings.damageColor},
        {PowerupType::Deflect, settings.deflectColor},
    };
    Start();
    // One second lets the pop-in finish, as it also moves the colour and the transform's scale
    // that are checked below.
    Frames(8);
    for (const Case& c : cases) {
        ASSERT_TRUE(animator.PlayHitAnimation(c.effect, false));
        Frames(1);
        EXPECT_EQ(body.GetColor(), c.color) << static_cast<int>(c.effect);
        EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, 1.5f);
        EXPECT_EQ(Playing(1), "(none)") << "no skeletal hit without the flag";
        // With the frame above this makes 0.625 s, longer than the 0.5 s hit, so each pulse starts
        // from a body at rest.
        Frames(4);
    }
}

TEST_F(EnemyAnimatorTest, SkeletalHitByDirectionBlendsOutWhenDone) {
    Start();
    ASSERT_TRUE(animator.PlayHitAnimation(PowerupType::None, true));
    EXPECT_EQ(Playing(1), "hitUp");
    EXPECT_FALSE(Track(1)->Loop());
    // Four frames are exactly the 0.5 s of "hitUp". The track then holds an empty animation that
    // mixes in over hitMixToNormal, easing the body back to its walk.
    Frames(4);
    ASSERT_NE(Track(1), nullptr);
    EXPECT_TRUE(Track(1)->IsEmptyAnimation());
    EXPECT_FLOAT_EQ(Track(1)->MixDuration(), 0.25f);

    animator.ChangeDirection(EnemyDirection::Left);
    ASSERT_TRUE(animator.PlayHitAnimation(PowerupType::None, true));
    EXPECT_EQ(Playing(1), "hitSide");
}

// The hit is cut one frame in, well before its end. A mix duration of 0, against the usual 0.25,
// shows that the turn drops it without a blend.
TEST_F(EnemyAnimatorTest, ATurnStopsTheHitAtOnce) {
    Start();
    animator.PlayHitAnimation(PowerupType::None, true);
    Frames(1);
    animator.ChangeDirection(EnemyDirection::Left);
    ASSERT_NE(Track(1), nullptr);
    EXPECT_TRUE(Track(1)->IsEmptyAnimation());
    EXPECT_FLOAT_EQ(Track(1)->MixDuration(), 0.0f);
    EXPECT_EQ(Playing(0), "side");
}

// Left and Right expect the same pair: the side the body falls to is drawn at random and does not
// depend on where it faces.
TEST_F(EnemyAnimatorTest, DeathsBySideAndExplosionChance) {
    struct Case {
        float chance;
        EnemyDirection direction;
        std::set<std::string> seen;
    };
    const Case cases[] = {
        {0.0f, EnemyDirection::Up, {"deathUpLeft", "deathUpRight"}},
        {0.0f, EnemyDirection::Left, {"deathSideLeft", "deathSideRight"}},
        {0.0f, EnemyDirection::Right, {"deathSideLeft", "deathSideRight"}},
        {100.0f, EnemyDirection::Up, {"explodeUp"}},
        {100.0f, EnemyDirection::Right, {"explodeSide"}},
    };
    for (const Case& c : cases) {
        settings.explosionChance = c.chance;
        std::set<std::string> seen;
        // Enough lives to see both sides: if they are equally likely, 24 deaths miss one of them
        // about once in eight million runs.
        for (int life = 0; life < 24; ++life) {
            Start();
            animator.ChangeDirection(c.direction);
            // Speed 3 sets the walk's pace to 2, so a death at time scale 1 proves that it does
            // not inherit that pace.
            animator.SetSpeed(3.0f);
            animator.PlayDeathAnimation();
            seen.insert(Playing(0));
            EXPECT_FALSE(Track(0)->Loop());
            EXPECT_FLOAT_EQ(Track(0)->TimeScale(), 1.0f);
        }
        EXPECT_EQ(seen, c.seen) << c.chance << " " << static_cast<int>(c.direction);
    }
}

TEST_F(EnemyAnimatorTest, DeadBodyRefusesHitsAndFadesOutHoldingItsLastPose) {
    Start();
    Frames(8);
    animator.PlayHitAnimation(PowerupType::None, true);
    // Explosions off and a left-hand death forced by looping lives until one comes up.
    do {
        Start();
        Frames(8);
        // Only "deathUpLeft" turns the bone, so the pose check below needs this one. The loop has
        // no limit and ends only because the explosion chance is 0. No frame follows a rejected
        // death, so none of them can add to the finished count.
        animator.PlayDeathAnimation();
    } while (Playing(0) != "deathUpLeft");
    EXPECT_TRUE(animator.IsDead());
    EXPECT_FALSE(animator.PlayHitAnimation(PowerupType::None, true));

    // The death (1 s) ends on the eighth frame, whose tween step already counts toward the
    // wait of 0.5 s; the fade then lasts 1 s with the default out-quad ease.
    Frames(8);
    EXPECT_FLOAT_EQ(body.GetColor().a, 1.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(body.GetColor().a, 1.0f);
    // Half of the 1 s fade: out-quad has covered 1 - 0.5 * 0.5 = 0.75 of the way, leaving an alpha
    // of 0.25.
    Frames(4);
    EXPECT_FLOAT_EQ(body.GetColor().a, 0.25f);
    // The pose as the frame is drawn.
    runtime.PrepareDraw();
    // Bone 1 is "body", after "root". It holds the 80 degrees of the last key though the animation
    // ended 0.875 s earlier.
    EXPECT_NEAR(body.GetSkeleton().Bones()[1].rotation, 80.0f, 1e-3f);
    EXPECT_EQ(finished, 0);
    Frames(4);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(body.GetColor().a, 0.0f);
    // Two more seconds show that the end of the fade is reported once per death, not on each later
    // frame.
    Frames(16);
    EXPECT_EQ(finished, 1);

    // The next life starts clean: walking, upright and able to be hit.
    Start();
    EXPECT_EQ(Playing(0), "up");
    Frames(1);
    runtime.PrepareDraw();
    // "up" has no key for this bone, so the rotation returns to 0 only if the new life clears the
    // old pose.
    EXPECT_NEAR(body.GetSkeleton().Bones()[1].rotation, 0.0f, 1e-3f);
    EXPECT_TRUE(animator.PlayHitAnimation(PowerupType::None, true));
}

// The expected orders fit 100 - 10 * y: a height of 2 gives 80 and -1.5 gives 115. The second
// animator is initialized but never activated, so sorting must not depend on a life having
// started.
TEST_F(EnemyAnimatorTest, LowerBodiesDrawOverHigherOnes) {
    Start();
    engine::SceneObject& lower = runtime.CreateObject("Lower Enemy");
    auto& lowerBody = lower.AddComponent<SkeletonAnimation>(TestSkeleton());
    lower.AddComponent<EnemyAnimator>().Initialize(lowerBody, settings);
    object.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    lower.GetTransform().SetPosition({0.0f, -1.5f, 0.0f});
    Frames(1);
    EXPECT_EQ(body.Group().sortingOrder, 80);
    EXPECT_EQ(lowerBody.Group().sortingOrder, 115);
}

TEST_F(EnemyAnimatorTest, DeactivationStopsTheFade) {
    Start();
    animator.PlayDeathAnimation();
    // At 1.5 s the death and the wait are over and the fade has just begun. Left alone it would
    // report its end on frame 19, well within the 16 frames that follow the deactivation.
    Frames(12);
    animator.Deactivate();
    Frames(16);
    EXPECT_EQ(finished, 0);
}

}  // namespace
