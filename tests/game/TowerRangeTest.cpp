#include <gtest/gtest.h>

#include "TowerFixture.h"

namespace {

class TowerRangeTest : public ::testing::Test, protected TowerFixture {};

// The range below covers enemies standing between about 2.7 and 7.3 along the path.
constexpr engine::Vector2 kRangeAt{1.0f, 5.0f};
constexpr float kRangeRadius = 2.0f;

TEST_F(TowerRangeTest, NamesTheEnemyFarthestAlongAndKeepsItWhileOthersOvertake) {
    RangeDetector& range = Range(kRangeAt, kRangeRadius);
    TargetLog log(range);
    EnemyController& slow = Walker(4.5f, 0.5f);
    EnemyController& fast = Walker(3.0f, 4.0f);
    Frames(1);
    ASSERT_EQ(range.Targets().size(), 2u);
    EXPECT_EQ(log.Last(), &slow);

    // Half a second later the fast one is ahead, but nothing entered or left.
    Frames(4);
    ASSERT_GT(fast.Movement().Distance(), slow.Movement().Distance());
    EXPECT_EQ(log.Last(), &slow);
    EXPECT_EQ(log.named.size(), 2u);

    // An enemy entering makes the choice again.
    Walker(3.5f);
    Frames(1);
    EXPECT_EQ(log.Last(), &fast);
}

TEST_F(TowerRangeTest, OnEqualDistanceTheEnemyThatEnteredFirstStaysTheTarget) {
    RangeDetector& range = Range(kRangeAt, kRangeRadius);
    TargetLog log(range);
    EnemyController& first = Walker(4.0f);
    Frames(1);
    Walker(4.0f);
    Frames(1);
    ASSERT_EQ(range.Targets().size(), 2u);
    EXPECT_EQ(log.Last(), &first);
}

TEST_F(TowerRangeTest, AnEnemyLeavingNamesTheNextAndAnEmptyRangeNamesNone) {
    RangeDetector& range = Range(kRangeAt, kRangeRadius);
    TargetLog log(range);
    EnemyController& leaving = Walker(7.0f, 2.0f);
    EnemyController& staying = Walker(4.0f);
    Frames(1);
    EXPECT_EQ(log.Last(), &leaving);
    Frames(4);
    EXPECT_EQ(log.Last(), &staying);
    EXPECT_EQ(range.Targets(), std::vector<EnemyController*>{&staying});

    manager->DespawnEnemy(staying);
    Frames(1);
    EXPECT_TRUE(range.Targets().empty());
    ASSERT_FALSE(log.named.empty());
    EXPECT_EQ(log.Last(), nullptr);
}

TEST_F(TowerRangeTest, SwitchingDetectionOffEmptiesTheListAndOnFindsTheEnemiesAgain) {
    RangeDetector& range = Range(kRangeAt, kRangeRadius);
    TargetLog log(range);
    EnemyController& near = Walker(5.0f);
    Walker(4.0f);
    Frames(1);
    ASSERT_EQ(range.Targets().size(), 2u);

    range.SetDetection(false);
    Frames(1);
    EXPECT_TRUE(range.Targets().empty());
    EXPECT_EQ(log.Last(), nullptr);

    range.SetDetection(true);
    Frames(1);
    EXPECT_EQ(range.Targets().size(), 2u);
    EXPECT_EQ(log.Last(), &near);
}

TEST_F(TowerRangeTest, SeesOnlyEnemiesDetectionColliders) {
    RangeDetector& range = Range(kRangeAt, kRangeRadius);
    TargetLog log(range);
    // A solid collider of another layer, and one on the enemies' layer that no enemy owns.
    engine::SceneObject& rock = runtime.CreateObject("Rock");
    rock.GetTransform().SetPosition(kRangeAt);
    rock.AddComponent<engine::CircleCollider2D>(0.5f).layer = 3;
    engine::SceneObject& stranger = runtime.CreateObject("Stranger");
    stranger.GetTransform().SetPosition(kRangeAt);
    stranger.AddComponent<engine::CircleCollider2D>(0.5f).layer = settings.detectLayer;
    Frames(2);
    EXPECT_TRUE(range.Targets().empty());
    EXPECT_TRUE(log.named.empty());

    // An enemy whose coming bullets will kill it is no longer detectable and leaves the range.
    EnemyController& doomed = Walker(5.0f);
    Frames(1);
    ASSERT_EQ(log.Last(), &doomed);
    doomed.ExpectBullet(&doomed, 100.0);
    Frames(1);
    EXPECT_TRUE(range.Targets().empty());
    EXPECT_EQ(log.Last(), nullptr);
}

}  // namespace
