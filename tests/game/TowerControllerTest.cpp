#include <gtest/gtest.h>

#include "TowerFixture.h"
#include "tests/engine/AllocationCounter.h"

namespace {

class TowerControllerTest : public ::testing::Test, protected TowerFixture {
protected:
    // One tier-1 tower restored onto ground slot 0, beside the path at (1, 5).
    TowerController& GroundTower() {
        SaveTowers({{1, Ground(0)}});
        StartTowers();
        return *towers->ActiveTowers().front();
    }
};

TEST_F(TowerControllerTest, ATowerTakingAGroundSlotStandsThereIdleWithItsLook) {
    TowerController& tower = GroundTower();
    EXPECT_EQ(tower.State(), TowerState::Idle);
    EXPECT_EQ(tower.Slot(), &Slot(Ground(0)));
    EXPECT_EQ(Slot(Ground(0)).Tower(), &tower);
    const engine::Vector3 at = tower.GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, kGroundSlots[0].x + towerSettings.offsetOnGround.x);
    EXPECT_FLOAT_EQ(at.y, kGroundSlots[0].y + towerSettings.offsetOnGround.y);
    // The first look shows, the others stay hidden, and the label reads the tier.
    const auto& looks = tower.TierTransform()->Owner().Parent()->Children();
    EXPECT_EQ(&looks[0]->GetTransform(), tower.TierTransform());
    EXPECT_TRUE(looks[0]->ActiveSelf());
    EXPECT_FALSE(looks[1]->ActiveSelf());
    EXPECT_FALSE(looks[2]->ActiveSelf());
    EXPECT_EQ(LabelOf(tower), "1");
    EXPECT_TRUE(TouchOf(tower).Enabled());
    EXPECT_EQ(tower.Shooting().PointCount(), 1);
}

TEST_F(TowerControllerTest, AimsAtAnEnemyInRangeShootsAtFullTurnSpeedAndRestsWhenItLeaves) {
    TowerController& tower = GroundTower();
    EnemyController& enemy = Walker(4.0f);
    Frames(1);
    EXPECT_EQ(tower.Target(), &enemy);
    EXPECT_EQ(tower.State(), TowerState::Aiming);
    EXPECT_FALSE(tower.Shooting().CanShoot());

    // The ramp takes half a second of game time, the first eighth of it in the frame of the enter.
    Frames(2);
    EXPECT_EQ(tower.State(), TowerState::Aiming);
    Frames(1);
    EXPECT_EQ(tower.State(), TowerState::Shooting);
    EXPECT_TRUE(tower.Shooting().CanShoot());
    // It has turned most of the way toward the enemy at (0, 4), at 141 degrees from (1, 5.25).
    EXPECT_GT(tower.GetTransform().Rotation().ZDegrees(), 70.0f);
    EXPECT_LT(tower.GetTransform().Rotation().ZDegrees(), 141.0f);

    manager->DespawnEnemy(enemy);
    Frames(1);
    EXPECT_EQ(tower.Target(), nullptr);
    EXPECT_EQ(tower.State(), TowerState::Idle);
    EXPECT_FALSE(tower.Shooting().CanShoot());
}

TEST_F(TowerControllerTest, ANewTargetWhileShootingAimsAgainFromStandstill) {
    TowerController& tower = GroundTower();
    Walker(4.0f);
    Frames(5);
    ASSERT_EQ(tower.State(), TowerState::Shooting);
    EnemyController& ahead = Walker(6.0f);
    Frames(1);
    EXPECT_EQ(tower.Target(), &ahead);
    EXPECT_EQ(tower.State(), TowerState::Aiming);
    EXPECT_FALSE(tower.Shooting().CanShoot());
    EXPECT_FLOAT_EQ(tower.Aiming().CurrentSpeed(), 1.0f) << "one frame into a fresh ramp";
}

TEST_F(TowerControllerTest, ATowerInAPanelSlotNeverAims) {
    SaveTowers({{1, 0}});
    StartTowers();
    TowerController& tower = *towers->ActiveTowers().front();
    ASSERT_EQ(tower.State(), TowerState::UISlot);
    // Panel slot 0 stands at (-1, 10), within reach of an enemy at 10.
    Walker(10.0f);
    Frames(8);
    EXPECT_EQ(tower.State(), TowerState::UISlot);
    EXPECT_TRUE(tower.Detector().Targets().empty());
    EXPECT_EQ(tower.Target(), nullptr);
}

TEST_F(TowerControllerTest, AHeldTowerLosesItsTargetsAndAimsAgainFromStandstillWhenPutBack) {
    TowerController& tower = GroundTower();
    EnemyController& enemy = Walker(4.0f);
    Frames(5);
    ASSERT_EQ(tower.State(), TowerState::Shooting);

    tower.EnterDragState();
    EXPECT_FALSE(tower.Shooting().CanShoot());
    Frames(1);
    EXPECT_EQ(tower.State(), TowerState::Dragging);
    EXPECT_TRUE(tower.Detector().Targets().empty());
    EXPECT_EQ(tower.Target(), nullptr);
    // The ramp finishing now must not make a held tower shoot.
    tower.Aiming().onTargetSpeedAchieved.Raise();
    EXPECT_EQ(tower.State(), TowerState::Dragging);
    EXPECT_FALSE(tower.Shooting().CanShoot());

    tower.ExitDragState();
    EXPECT_EQ(tower.State(), TowerState::Idle);
    Frames(1);
    EXPECT_EQ(tower.Target(), &enemy);
    EXPECT_EQ(tower.State(), TowerState::Aiming);
    EXPECT_FLOAT_EQ(tower.Aiming().CurrentSpeed(), 1.0f);
}

TEST_F(TowerControllerTest, WhileTheGameIsPausedATowerNeitherTurnsNorStartsShooting) {
    TowerController& tower = GroundTower();
    Walker(4.0f);
    Frames(1);
    ASSERT_EQ(tower.State(), TowerState::Aiming);
    const engine::Quaternion facing = tower.GetTransform().Rotation();
    runtime.GetTime().SetTimeScale(0.0f);
    Frames(20);
    EXPECT_EQ(tower.State(), TowerState::Aiming);
    EXPECT_EQ(tower.GetTransform().Rotation(), facing);
    runtime.GetTime().SetTimeScale(1.0f);
    Frames(5);
    EXPECT_EQ(tower.State(), TowerState::Shooting);
}

TEST_F(TowerControllerTest, AnimatingTowersCannotBeTouchedOrSeeAndDeactivationReturnsThemToRest) {
    TowerController& tower = GroundTower();
    engine::Collider2D& touch = TouchOf(tower);
    EXPECT_TRUE(touch.Enabled());
    Walker(4.0f);
    Frames(5);
    ASSERT_EQ(tower.State(), TowerState::Shooting);

    tower.Deactivate();
    EXPECT_EQ(tower.State(), TowerState::Animating);
    EXPECT_FALSE(touch.Enabled());
    EXPECT_FALSE(tower.Detector().RangeCollider().Enabled());
    EXPECT_FALSE(tower.Shooting().CanShoot());
    EXPECT_FALSE(tower.Object().ActiveSelf());
    EXPECT_FALSE(tower.TierTransform()->Owner().ActiveSelf());
    EXPECT_EQ(tower.Slot(), &Slot(Ground(0))) << "the slot is kept until the next one";
}

TEST_F(TowerControllerTest, FramesOfTowersRetargetingAimingAndFiringAllocateNothing) {
    SaveTowers({{1, Ground(0)}, {2, Ground(1)}, {3, 0}});
    StartTowers();
    // A walker every two seconds streams up the road past both ground towers and the panel,
    // entering and leaving their ranges; five walk at once, so the pool never runs dry and the
    // play repeats itself every two seconds.
    const EnemyStats fast(100.0, 5.0, 4.0f, BossType::None, setup);
    int frame = 0;
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i, ++frame) {
            if (frame % 16 == 0) {
                Spawn(fast, 0.0f);
            }
            runtime.Step(kFrame);
        }
    };
    // Long enough for every buffer to have seen the busiest moment of the cycle.
    play(200);
    long allocations = 0;
    int shots = 0;
    {
        CountAllocations count;
        for (int i = 0; i < 40; ++i) {
            play(10);
            shots += towers->ActiveTowers()[1]->State() == TowerState::Shooting;
        }
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(shots, 0);
}

}  // namespace
