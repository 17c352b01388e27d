#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Enemy/EnemySettings.h"
#include "game/Enemy/EnemyStats.h"
#include "game/Systems/PathManager.h"

namespace {

using engine::Vector2;

constexpr float kFrame = 1.0f / 60.0f;

// Settings that draw no speed offset and no lateral offset unless a test asks for them.
EnemySettings StillSettings() {
    EnemySettings settings;
    settings.horizontalOffsetRange = 0.0f;
    settings.directionThreshold = 0.2f;
    settings.directionPointOffset = 0.0f;
    return settings;
}

// A game with a path made of `points` and one enemy on it.
struct MovementFixture {
    engine::Runtime runtime{{.echoLog = false}};
    EnemySettings settings;
    EnemyStats stats{100.0, 5.0, 0.0f, BossType::None, nullptr};
    EnemyMovement* movement = nullptr;
    std::vector<EnemyDirection> directions;
    std::vector<float> speeds;
    int loseCount = 0;
    int endCount = 0;
    engine::ScopedConnection lose;
    engine::ScopedConnection end;
    engine::ScopedConnection direction;
    engine::ScopedConnection speed;

    explicit MovementFixture(std::vector<Vector2> points,
                             EnemySettings enemySettings = StillSettings())
        : settings(enemySettings) {
        engine::SceneObject& path = runtime.CreateObject("Path");
        for (Vector2 point : points) {
            runtime.CreateObject("Point", &path).GetTransform().SetPosition(point);
        }
        engine::Transform& marker = runtime.CreateObject("Marker").GetTransform();
        marker.SetPosition(points.front());
        PathManager::Setup setup{&path, &marker, &marker, &marker, &marker, &marker, &marker};
        runtime.CreateObject("PathManager").AddComponent<PathManager>(setup).Initialize();
        // The wave loop copies the lose distance at start; here each test sets its own.
        EnemyMovement::LosePointDistance = PathManager::Path().Length();

        movement = &runtime.CreateObject("Enemy").AddComponent<EnemyMovement>();
        movement->Initialize(settings);
        lose = EnemyMovement::OnLosePointReached.Subscribe([this] { ++loseCount; });
        end = movement->OnPathEndReached.Subscribe([this] { ++endCount; });
        direction = movement->OnDirectionChange.Subscribe(
            [this](EnemyDirection d) { directions.push_back(d); });
        speed = movement->OnSpeedChanged.Subscribe([this](float s) { speeds.push_back(s); });
    }

    void Activate(float speedValue, float distance, BossType boss = BossType::None) {
        stats.speed = speedValue;
        stats.bossType = boss;
        movement->Activate(stats, distance, 1, 21);
    }

    // One frame of the game, then the controller's call of the frame step.
    void Step() {
        runtime.Step(kFrame);
        movement->UpdateMovement();
    }

    Vector2 Position() const { return movement->GetTransform().Position().XY(); }
};

const std::vector<Vector2> kStraight{{0.0f, 0.0f}, {10.0f, 0.0f}};

TEST(EnemyMovementTest, WalksBySpeedTimesScaledTimeAndStopsWhilePaused) {
    MovementFixture f(kStraight);
    f.Activate(3.0f, 1.0f);
    f.Step();
    EXPECT_NEAR(f.movement->Distance(), 1.0f + 3.0f * kFrame, 1e-5f);
    EXPECT_NEAR(f.Position().x, f.movement->Distance(), 1e-5f);

    f.runtime.GetTime().SetTimeScale(0.0f);
    f.runtime.Step(kFrame);  // the scale takes effect from the next frame
    const float paused = f.movement->Distance();
    for (int i = 0; i < 10; ++i) {
        f.Step();
    }
    EXPECT_EQ(f.movement->Distance(), paused);
    EXPECT_EQ(f.movement->GetPointWithOffset(2.0f).x, paused + 2.0f);
}

TEST(EnemyMovementTest, ActivationBeyondTheLoseDistanceReportsOnTheFirstStepOnlyOnce) {
    MovementFixture f(kStraight);
    EnemyMovement::LosePointDistance = 6.0f;
    f.Activate(1.0f, 7.0f);
    EXPECT_EQ(f.loseCount, 0);
    f.Step();
    EXPECT_EQ(f.loseCount, 1);
    for (int i = 0; i < 30; ++i) {
        f.Step();
    }
    EXPECT_EQ(f.loseCount, 1);
    // A new life may cross again.
    f.Activate(1.0f, 7.0f);
    f.Step();
    EXPECT_EQ(f.loseCount, 2);
}

TEST(EnemyMovementTest, LoseAndEndInOneFrameReportTheEndOnTheNextFrameThenStop) {
    MovementFixture f(kStraight);
    EnemyMovement::LosePointDistance = 9.0f;
    // 2 units a frame: from 8.5 past both 9 and the end at 10 in one step.
    f.Activate(120.0f, 8.5f);
    f.Step();
    EXPECT_EQ(f.loseCount, 1);
    EXPECT_EQ(f.endCount, 0);
    f.Step();
    EXPECT_EQ(f.endCount, 1);
    const float stopped = f.movement->Distance();
    f.Step();
    EXPECT_EQ(f.movement->Distance(), stopped);
    EXPECT_EQ(f.endCount, 1);
    EXPECT_EQ(f.loseCount, 1);
    // Drawn at the end of the path, not beyond it.
    EXPECT_NEAR(f.Position().x, 10.0f, 1e-5f);
}

TEST(EnemyMovementTest, TheLoseDistanceItselfCountsAsCrossedButThePathLengthIsNotPastTheEnd) {
    MovementFixture f(kStraight);
    EnemyMovement::LosePointDistance = 4.0f;
    f.Activate(0.0f, 4.0f);
    f.Step();
    EXPECT_EQ(f.loseCount, 1);

    EnemyMovement::LosePointDistance = 20.0f;
    f.Activate(0.0f, 10.0f);
    f.Step();
    EXPECT_EQ(f.endCount, 0);
    f.Activate(0.01f, 10.0f);
    f.Step();
    EXPECT_EQ(f.endCount, 1);
}

TEST(EnemyMovementTest, BossWalksTheCentreLineAtExactlyItsSpeedWhileOthersDrawOffsets) {
    EnemySettings settings = StillSettings();
    settings.horizontalOffsetRange = 0.4f;
    settings.offsetRangeDefault = {0.3f, 0.6f};
    settings.offsetRangeChaos = {0.3f, 0.6f};
    MovementFixture f(kStraight, settings);

    f.Activate(1.5f, 2.0f, BossType::Cop);
    EXPECT_EQ(f.movement->Speed(), 1.5f);
    ASSERT_EQ(f.speeds.size(), 1u);
    EXPECT_EQ(f.speeds.back(), 1.5f);
    for (int i = 0; i < 5; ++i) {
        f.Step();
        EXPECT_EQ(f.Position().y, 0.0f);
    }

    // Regular enemies: speed offset and lateral offset within their ranges, kept all the way.
    bool anySideways = false;
    for (int n = 0; n < 50; ++n) {
        f.Activate(1.5f, 2.0f);
        EXPECT_GE(f.movement->Speed(), 1.5f + 0.3f);
        EXPECT_LE(f.movement->Speed(), 1.5f + 0.6f + 1e-6f);
        const float offset = f.Position().y;
        EXPECT_LE(std::fabs(offset), 0.4f);
        anySideways = anySideways || offset != 0.0f;
        f.Step();
        EXPECT_EQ(f.Position().y, offset);
    }
    EXPECT_TRUE(anySideways);
}

TEST(EnemyMovementTest, ActivationRaisesUpAndTheSpeedEvenWhenAlreadyUp) {
    MovementFixture f({{0.0f, 0.0f}, {0.0f, 10.0f}});
    f.Activate(1.0f, 0.0f);
    f.Activate(2.0f, 0.0f);
    EXPECT_EQ(f.directions, (std::vector<EnemyDirection>{EnemyDirection::Up, EnemyDirection::Up}));
    EXPECT_EQ(f.speeds, (std::vector<float>{1.0f, 2.0f}));
}

// Each case walks a first leg that sets the starting class, then turns onto a second leg whose
// direction is the one classified, with the threshold at 0.2.
TEST(EnemyMovementTest, DirectionClassesFollowTheThresholdsAndNeverJumpBetweenSides) {
    using D = EnemyDirection;
    struct Case {
        const char* name;
        Vector2 firstLeg;
        Vector2 secondLeg;
        D before;
        D after;
    };
    const Case cases[] = {
        {"straight down stays Up", {0, -1}, {0, -1}, D::Up, D::Up},
        {"straight up stays Up", {0, 1}, {0, 1}, D::Up, D::Up},
        {"nearly flat rightward turns Up to Right", {0, 1}, {0.99f, 0.14f}, D::Up, D::Right},
        {"nearly flat leftward turns Up to Left", {0, -1}, {-0.99f, 0.14f}, D::Up, D::Left},
        {"a slant keeps Up", {0, 1}, {0.8f, 0.6f}, D::Up, D::Up},
        {"a slant keeps Right", {1, 0}, {0.8f, 0.6f}, D::Right, D::Right},
        {"a slant keeps Left", {-1, 0}, {-0.8f, -0.6f}, D::Left, D::Left},
        {"steep turns Right to Up", {1, 0}, {0.1f, -0.99f}, D::Right, D::Up},
        {"steep turns Left to Up", {-1, 0}, {-0.14f, 0.99f}, D::Left, D::Up},
        {"reversing keeps Right", {1, 0}, {-1, 0}, D::Right, D::Right},
        {"reversing keeps Left", {-1, 0}, {1, 0}, D::Left, D::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2 corner = c.firstLeg.Normalized();
        MovementFixture f({{0, 0}, corner, corner + c.secondLeg.Normalized() * 2.0f});
        // Half a unit a frame: the first step lands on the first leg, the second on the second.
        f.Activate(30.0f, 0.25f);
        f.Step();
        ASSERT_FALSE(f.directions.empty());
        EXPECT_EQ(f.directions.back(), c.before);
        const size_t changes = f.directions.size();
        f.Step();
        EXPECT_EQ(f.directions.back(), c.after);
        // Staying in a class raises nothing.
        EXPECT_EQ(f.directions.size(), changes + (c.before == c.after ? 0u : 1u));
    }
}

TEST(EnemyMovementTest, DirectionLooksAheadAlongThePath) {
    EnemySettings settings = StillSettings();
    settings.directionPointOffset = 1.0f;
    // Up a leg of 2, then right: looking 1 ahead sees the turn before the enemy reaches it.
    MovementFixture f({{0, 0}, {0, 2}, {5, 2}}, settings);
    f.Activate(6.0f, 0.5f);  // 0.1 a frame
    f.Step();                // 0.6: looks at 1.6, still going up
    EXPECT_EQ(f.directions.back(), EnemyDirection::Up);
    for (int i = 0; i < 5; ++i) {
        f.Step();  // up to 1.1: looks past the corner at 2
    }
    EXPECT_EQ(f.directions.back(), EnemyDirection::Right);
    EXPECT_LT(f.movement->Distance(), 2.0f);
}

TEST(EnemyMovementTest, MultipliersCombineAndRemovingOneKeepsTheOthers) {
    MovementFixture f(kStraight);
    f.Activate(2.0f, 0.0f);
    f.movement->AddEffector(0.5f);
    f.movement->AddEffector(1.5f);
    EXPECT_FLOAT_EQ(f.movement->Speed(), 0.75f * 2.0f);
    f.movement->RemoveEffector(0.5f);
    EXPECT_FLOAT_EQ(f.movement->Speed(), 1.5f * 2.0f);
    f.movement->RemoveEffector(1.5f);
    EXPECT_EQ(f.movement->Speed(), 2.0f);
    EXPECT_EQ(f.speeds, (std::vector<float>{2.0f, 1.0f, 1.5f, 3.0f, 2.0f}));

    // Only the first of equal entries goes.
    f.movement->AddEffector(0.5f);
    f.movement->AddEffector(0.5f);
    f.movement->RemoveEffector(0.5f);
    EXPECT_FLOAT_EQ(f.movement->Speed(), 1.0f);
}

TEST(EnemyMovementTest, ANewLifeDropsThePreviousMultipliersWithoutAnEvent) {
    MovementFixture f(kStraight);
    f.Activate(2.0f, 0.0f);
    f.movement->AddEffector(0.5f);
    f.speeds.clear();
    f.Activate(2.0f, 0.0f);
    EXPECT_EQ(f.speeds, (std::vector<float>{2.0f}));
    f.movement->AddEffector(1.5f);
    EXPECT_FLOAT_EQ(f.movement->Speed(), 3.0f);
}

TEST(EnemyMovementTest, SpeedOffsetRampsFromTheDefaultRangeAtWaveOneToTheChaosRange) {
    engine::Runtime runtime{{.echoLog = false}};
    EnemySettings settings;
    // Ranges of no width make every draw the range's value.
    settings.offsetRangeDefault = {0.1f, 0.1f};
    settings.offsetRangeChaos = {0.5f, 0.5f};
    struct Case {
        int wave;
        int chaosStart;
        float offset;
    };
    const Case cases[] = {
        {1, 21, 0.1f},
        {11, 21, 0.3f},
        {21, 21, 0.5f},
        {40, 21, 0.5f},
        // With ChaosStart 1 the bounds are equal, so the default range holds for every wave.
        {1, 1, 0.1f},
        {30, 1, 0.1f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(settings.GetSpeedOffset(c.wave, c.chaosStart), c.offset)
            << "wave " << c.wave << ", ChaosStart " << c.chaosStart;
    }

    settings.offsetRangeDefault = {-0.2f, 0.2f};
    float low = 1.0f;
    float high = -1.0f;
    for (int i = 0; i < 2000; ++i) {
        const float offset = settings.GetSpeedOffset(1, 21);
        low = std::min(low, offset);
        high = std::max(high, offset);
    }
    EXPECT_GE(low, -0.2f);
    EXPECT_LE(high, 0.2f);
    EXPECT_LT(low, -0.19f);
    EXPECT_GT(high, 0.19f);
}

}  // namespace
