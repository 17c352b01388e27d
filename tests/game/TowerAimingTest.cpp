/*
 * Checks the speed ramp of an aiming tower and the turn that uses it. A test first edits
 * towerSettings, then calls Aiming, which builds the ramp from them; Accelerate starts the ramp,
 * stepping the runtime raises CurrentSpeed, and LookAtTarget turns the tower by that speed. The
 * tests call LookAtTarget themselves, so ramp and turn can be checked apart.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TowerFixture.h"
#include "engine/math/Quaternion.h"
#include "game/Tower/TowerAiming.h"
#include "tests/support/CaseNames.h"

namespace {

class TowerAimingTest : public ::testing::Test, protected TowerFixture {
protected:
    // An aiming tower at `at`, its ramp built from the settings as they stand.
    TowerAiming& Aiming(engine::Vector2 at = {2.0f, 5.0f}) {
        engine::SceneObject& tower = runtime.CreateObject("Tower");
        tower.GetTransform().SetPosition(at);
        auto& aiming = tower.AddComponent<TowerAiming>();
        aiming.Initialize(towerSettings);
        // Counts each report of the top speed, so a test can tell one report from a repeated one.
        reached = aiming.onTargetSpeedAchieved.Subscribe([this] { ++reachedCount; });
        return aiming;
    }

    int reachedCount = 0;
    // A member of the derived class goes before the TowerFixture base, and so before the runtime
    // whose tower calls back into this test.
    engine::ScopedConnection reached;
};

TEST_F(TowerAimingTest, TheRampRisesInGameTimeAndCanBeRunAgain) {
    TowerAiming& aiming = Aiming();
    Frames(2);
    EXPECT_EQ(aiming.CurrentSpeed(), 0.0f) << "the ramp is built paused";

    aiming.Accelerate();
    Frames(2);
    // The speed gains 1 per frame here: 2 after two frames, 4 after four, where the event fires.
    // Four more frames must not fire it again.
    EXPECT_FLOAT_EQ(aiming.CurrentSpeed(), 2.0f);
    EXPECT_EQ(reachedCount, 0);
    Frames(2);
    EXPECT_FLOAT_EQ(aiming.CurrentSpeed(), 4.0f);
    EXPECT_EQ(reachedCount, 1);
    Frames(4);
    EXPECT_EQ(reachedCount, 1);

    // One frame after the reset gives 1, so the second run starts from zero. It is stopped three
    // frames short of the top, which is why the count stays at 1.
    aiming.ResetSpeed();
    aiming.Accelerate();
    Frames(1);
    EXPECT_FLOAT_EQ(aiming.CurrentSpeed(), 1.0f);
    aiming.Stop();
    Frames(8);
    EXPECT_FLOAT_EQ(aiming.CurrentSpeed(), 1.0f) << "a stopped ramp holds";
    EXPECT_EQ(reachedCount, 1);
}

TEST_F(TowerAimingTest, NothingRampsOrTurnsWhileTheGameIsPaused) {
    TowerAiming& aiming = Aiming();
    aiming.SetTarget(&Walker(5.0f));
    runtime.GetTime().SetTimeScale(0.0f);
    aiming.Accelerate();
    // Eight frames are twice what the ramp needs in running game time.
    for (int i = 0; i < 8; ++i) {
        runtime.Step(kFrame);
        aiming.LookAtTarget();
    }
    EXPECT_EQ(aiming.CurrentSpeed(), 0.0f);
    EXPECT_EQ(reachedCount, 0);
    EXPECT_EQ(aiming.GetTransform().Rotation(), engine::Quaternion::Identity());
}

// The tower at (2, 5) looks at an enemy at (0, 5): a quarter turn counter-clockwise. One frame of
// 1/8 s at speed s blends by s/8 of the way, at most all of it.
struct TurnCase {
    float maxSpeed;
    float degrees;
};

std::string Describe(const TurnCase& c) {
    return "max speed " + std::to_string(static_cast<int>(c.maxSpeed));
}
void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << Describe(c);
}

class TowerAimingTurnTest : public TowerAimingTest,
                            public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TowerAimingTurnTest, BlendsTowardTheHitPointByFrameTimeTimesSpeed) {
    // Has to be set before Aiming builds the ramp. With zero here the first frame already reaches
    // the maximum.
    towerSettings.aimAcceleration = 0.0f;
    towerSettings.aimMaxSpeed = GetParam().maxSpeed;
    TowerAiming& aiming = Aiming();
    aiming.SetTarget(&Walker(5.0f));
    aiming.Accelerate();
    Frames(1);
    ASSERT_FLOAT_EQ(aiming.CurrentSpeed(), GetParam().maxSpeed);
    aiming.LookAtTarget();
    EXPECT_NEAR(aiming.GetTransform().Rotation().ZDegrees(), GetParam().degrees, 0.01f);
}

// At 4 the blend is 4/8, so 45 of the 90 degrees. At 100 it would be 12.5 and is held at 1, so the
// tower does not overshoot.
INSTANTIATE_TEST_SUITE_P(Speeds, TowerAimingTurnTest,
                         ::testing::Values(TurnCase{0.0f, 0.0f}, TurnCase{4.0f, 45.0f},
                                           TurnCase{8.0f, 90.0f}, TurnCase{100.0f, 90.0f}),
                         test_support::CaseName());

TEST_F(TowerAimingTest, HoldsWithoutATargetAndTurnsTheShortWay) {
    towerSettings.aimAcceleration = 0.0f;
    towerSettings.aimMaxSpeed = 4.0f;
    // Facing 170 degrees, with the enemy in the direction of -170 degrees from the tower: the
    // short way is 20 degrees across 180, the long way 340 back through 0.
    TowerAiming& aiming = Aiming({-0.17364818f, 5.98480775f});
    aiming.GetTransform().SetRotation(engine::Quaternion::FromZDegrees(170.0f));
    aiming.Accelerate();
    Frames(1);
    aiming.LookAtTarget();
    EXPECT_NEAR(aiming.GetTransform().Rotation().ZDegrees(), 170.0f, 0.01f);

    aiming.SetTarget(&Walker(5.0f));
    aiming.LookAtTarget();
    // Half of the 20 degrees is 10, and 170 + 10 = 180. The absolute value also accepts -180, the
    // same direction.
    EXPECT_NEAR(std::fabs(aiming.GetTransform().Rotation().ZDegrees()), 180.0f, 0.01f);
}

}  // namespace
