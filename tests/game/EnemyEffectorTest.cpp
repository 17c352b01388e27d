#include <gtest/gtest.h>

#include <vector>

#include "EnemyFixture.h"

namespace {

using Powerups::PowerupType;

class EnemyEffectorTest : public ::testing::Test, protected EnemyFixture {
protected:
    std::vector<double> healthSeen;
    engine::ScopedConnection healthWatch;

    EnemyController& Watched(EnemyController& enemy) {
        healthWatch = enemy.Health().OnValueChanged.Subscribe(
            [this](double value) { healthSeen.push_back(value); });
        return enemy;
    }
};

// Poison rate 1 s, duration 3 s, ticks of half the bullet's damage; frames of 1/8 s. Bullets of
// 10 at 0 s and of 20 at 0.5 s: ticks at 1, 2 and 3 s of 10 each (the second bullet's damage,
// the first hit's phase), and none at 4 s since the poison ended at 3.5 s.
TEST_F(EnemyEffectorTest, PoisonKeepsItsTickPhaseAndTakesTheLatestDamage) {
    Start();
    EnemyController& enemy = Watched(Spawn(basic));
    int bullet = 0;
    enemy.Hit(&bullet, 10.0, PowerupType::Poison);
    Frames(4);
    enemy.Hit(&bullet, 20.0, PowerupType::Poison);
    healthSeen.clear();

    std::vector<int> tickFrames;
    for (int frame = 5; frame <= 40; ++frame) {
        const size_t before = healthSeen.size();
        runtime.Step(kFrame);
        if (healthSeen.size() != before) {
            tickFrames.push_back(frame);
        }
    }
    EXPECT_EQ(tickFrames, (std::vector<int>{8, 16, 24}));
    EXPECT_EQ(healthSeen, (std::vector<double>{60.0, 50.0, 40.0}));
    EXPECT_FALSE(enemy.Effector().HasPoison());
}

TEST_F(EnemyEffectorTest, APoisonTickThatKillsEndsThePoisonThroughTheDeath) {
    Start();
    std::vector<EnemyController*> deaths;
    engine::ScopedConnection seen = EnemyController::OnEnemyDeath.Subscribe(
        [&deaths](EnemyController& e) { deaths.push_back(&e); });
    EnemyController& enemy = Spawn(basic);
    int bullet = 0;
    enemy.Hit(&bullet, 95.0, PowerupType::Poison);
    Frames(8);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_FALSE(enemy.Effector().HasPoison());
    EXPECT_FALSE(enemy.CanTakeDamage());
}

TEST_F(EnemyEffectorTest, FreezeSlowsOnceAndLastsFromTheLatestFreezingHit) {
    Start();
    EnemyController& enemy = Spawn(basic);
    int bullet = 0;
    enemy.Hit(&bullet, 1.0, PowerupType::Freeze);
    EXPECT_FLOAT_EQ(enemy.Movement().Speed(), 0.25f);
    Frames(8);
    enemy.Hit(&bullet, 1.0, PowerupType::Freeze);
    // A second freeze does not stack.
    EXPECT_FLOAT_EQ(enemy.Movement().Speed(), 0.25f);
    Frames(15);
    EXPECT_TRUE(enemy.Effector().HasFreeze());
    runtime.Step(kFrame);  // 2 s after the second hit
    EXPECT_FALSE(enemy.Effector().HasFreeze());
    EXPECT_FLOAT_EQ(enemy.Movement().Speed(), 0.5f);
}

TEST_F(EnemyEffectorTest, FreezePulsesInItsRateWithoutTheSkeletalAnimation) {
    settings.hitCooldown = 0.0f;
    Start();
    EnemyController& enemy = Spawn(basic);
    int pulses = 0;
    engine::ScopedConnection watch =
        enemy.OnHitReaction.Subscribe([&pulses](PowerupType effect, bool skeleton) {
            EXPECT_EQ(effect, PowerupType::Freeze);
            EXPECT_FALSE(skeleton);
            ++pulses;
        });
    enemy.Effector().SetEffect(PowerupType::Freeze, 1.0, true);
    Frames(16);  // 2 s of freeze at a pulse every 0.5 s
    EXPECT_EQ(pulses, 4);
}

// Three enemies close together and one far away; an area bullet of 40 on the first.
class AreaDamageTest : public EnemyEffectorTest {
protected:
    EnemyController* struck = nullptr;
    EnemyController* near = nullptr;
    EnemyController* alsoNear = nullptr;
    EnemyController* far = nullptr;
    void SetUp() override {
        Start();
        struck = &Spawn(basic, 5.0f);
        near = &Spawn(basic, 6.0f);
        alsoNear = &Spawn(basic, 4.0f);
        far = &Spawn(basic, 9.0f);
    }
};

TEST_F(AreaDamageTest, HurtsEveryEnemyInRangeAndTheStruckOneTwice) {
    int bullet = 0;
    struck->Hit(&bullet, 40.0, PowerupType::AreaDamage);
    EXPECT_DOUBLE_EQ(struck->Health().Value(), 100.0 - 20.0 - 40.0);
    EXPECT_DOUBLE_EQ(near->Health().Value(), 80.0);
    EXPECT_DOUBLE_EQ(alsoNear->Health().Value(), 80.0);
    EXPECT_DOUBLE_EQ(far->Health().Value(), 100.0);
    // Never expected, so it counts below zero.
    EXPECT_DOUBLE_EQ(near->ExpectedDamage(), -20.0);
}

TEST_F(AreaDamageTest, AKillingAreaBulletStillSpreads) {
    int bullet = 0;
    struck->Hit(&bullet, 150.0, PowerupType::AreaDamage);
    EXPECT_FALSE(struck->CanTakeDamage());
    EXPECT_DOUBLE_EQ(near->Health().Value(), 25.0);
}

TEST_F(AreaDamageTest, AStruckEnemyWithItsDetectionOffHurtsOnlyItsNeighbours) {
    int bullet = 0;
    struck->ExpectBullet(&bullet, 100.0);
    ASSERT_FALSE(struck->DetectCollider().Enabled());
    struck->Hit(&bullet, 40.0, PowerupType::AreaDamage);
    EXPECT_DOUBLE_EQ(struck->Health().Value(), 60.0);
    EXPECT_DOUBLE_EQ(near->Health().Value(), 80.0);
}

}  // namespace
