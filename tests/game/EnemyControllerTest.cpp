#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "EnemyFixture.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/SoundData.h"
#include "game/Audio/SoundPlayer.h"

namespace {

using Powerups::PowerupType;

// The hit reactions an enemy asked its visuals for, with the skeletal-animation flag.
struct ReactionLog {
    std::vector<std::pair<PowerupType, bool>> reactions;
    engine::ScopedConnection connection;

    void Watch(EnemyController& enemy) {
        connection = enemy.OnHitReaction.Subscribe([this](PowerupType effect, bool skeleton) {
            reactions.emplace_back(effect, skeleton);
        });
    }
};

// With no hit cooldown a reaction may play again from the next frame on.
class EnemyControllerTest : public ::testing::Test, protected EnemyFixture {
protected:
    void SetUp() override { settings.hitCooldown = 0.0f; }
};

TEST_F(EnemyControllerTest, BulletsThatWillExhaustTheHealthSwitchTheDetectionOff) {
    Start();
    EnemyController& enemy = Spawn(basic, 5.0f);
    runtime.Step(kFrame);
    const engine::Vector2 at = enemy.GetTransform().Position().XY();
    EXPECT_EQ(DetectedAround(at), 1);
    EXPECT_EQ(enemy.DetectCollider().layer, 10);

    int first = 0, second = 0, late = 0;
    enemy.ExpectBullet(&first, 60.0);
    EXPECT_TRUE(enemy.DetectCollider().Enabled());
    enemy.ExpectBullet(&second, 40.0);
    EXPECT_DOUBLE_EQ(enemy.ExpectedDamage(), 100.0);
    EXPECT_FALSE(enemy.DetectCollider().Enabled());
    EXPECT_EQ(DetectedAround(at), 0);

    // The bullets in flight still arrive; one after the death does nothing.
    enemy.Hit(&first, 60.0, PowerupType::None);
    EXPECT_DOUBLE_EQ(enemy.Health().Value(), 40.0);
    enemy.Hit(&second, 40.0, PowerupType::None);
    EXPECT_FALSE(enemy.CanTakeDamage());
    double health = enemy.Health().Value();
    enemy.Hit(&late, 40.0, PowerupType::None);
    EXPECT_DOUBLE_EQ(enemy.Health().Value(), health);
}

// Poison ticks were never expected, so the sum drops below what is in flight and the collider
// stays on although the bullets on their way would kill.
TEST_F(EnemyControllerTest, DamageThatWasNeverExpectedDelaysTheSwitchOff) {
    Start();
    EnemyController& enemy = Spawn(basic);
    int a = 0, b = 0;
    enemy.ExpectBullet(&a, 60.0);
    enemy.Hit(20.0, PowerupType::Poison, false, false);
    EXPECT_DOUBLE_EQ(enemy.ExpectedDamage(), 40.0);
    enemy.ExpectBullet(&b, 30.0);
    EXPECT_DOUBLE_EQ(enemy.Health().Value(), 80.0);
    EXPECT_TRUE(enemy.DetectCollider().Enabled());
}

TEST_F(EnemyControllerTest, AKillingHitPulsesWithoutAnimationAndStartsNoPoisonOrFreeze) {
    Start();
    EnemyController& enemy = Spawn(basic);
    ReactionLog log;
    log.Watch(enemy);
    const float speed = enemy.Movement().Speed();
    enemy.Hit(30.0, PowerupType::None, true, true);
    runtime.Step(kFrame);
    enemy.Hit(70.0, PowerupType::Freeze, true, true);
    ASSERT_EQ(log.reactions.size(), 2u);
    EXPECT_EQ(log.reactions[0], std::make_pair(PowerupType::None, true));
    EXPECT_EQ(log.reactions[1], std::make_pair(PowerupType::Freeze, false));
    EXPECT_FALSE(enemy.Effector().HasFreeze());
    EXPECT_FLOAT_EQ(enemy.Movement().Speed(), speed);
}

TEST_F(EnemyControllerTest, HitsWithinTheCooldownDamageWithoutAReaction) {
    settings.hitCooldown = 0.25f;
    Start();
    EnemyController& enemy = Spawn(basic);
    ReactionLog log;
    log.Watch(enemy);
    enemy.Hit(10.0, PowerupType::None, false, true);
    enemy.Hit(10.0, PowerupType::None, false, true);
    EXPECT_EQ(log.reactions.size(), 1u);
    EXPECT_DOUBLE_EQ(enemy.Health().Value(), 80.0);
    Frames(2);
    enemy.Hit(10.0, PowerupType::None, false, true);
    EXPECT_EQ(log.reactions.size(), 2u);
}

TEST_F(EnemyControllerTest, ACopWithChanceOneTurnsAwayEveryBullet) {
    settings.copDeflectingChance = 1.0f;
    Start();
    EnemyController& enemy = Spawn(cop);
    ReactionLog log;
    log.Watch(enemy);
    int bullets[5] = {};
    for (int& bullet : bullets) {
        enemy.ExpectBullet(&bullet, 50.0);
    }
    EXPECT_DOUBLE_EQ(enemy.ExpectedDamage(), 0.0);
    EXPECT_TRUE(enemy.DetectCollider().Enabled());
    for (int& bullet : bullets) {
        enemy.Hit(&bullet, 50.0, PowerupType::Poison);
        runtime.Step(kFrame);
    }
    EXPECT_DOUBLE_EQ(enemy.Health().Value(), 100.0);
    EXPECT_FALSE(enemy.Effector().HasPoison());
    ASSERT_EQ(log.reactions.size(), 5u);
    EXPECT_EQ(log.reactions.back(), std::make_pair(PowerupType::Deflect, false));
    // Area damage of hits on others comes with no bullet and hurts it.
    enemy.Hit(30.0, PowerupType::AreaDamage, false, true);
    EXPECT_DOUBLE_EQ(enemy.Health().Value(), 70.0);
}

TEST_F(EnemyControllerTest, ACopWithChanceZeroTakesEveryBullet) {
    settings.copDeflectingChance = 0.0f;
    Start();
    EnemyController& enemy = Spawn(cop);
    int bullets[40] = {};
    for (int& bullet : bullets) {
        enemy.ExpectBullet(&bullet, 1.0);
    }
    EXPECT_DOUBLE_EQ(enemy.ExpectedDamage(), 40.0);
    for (int& bullet : bullets) {
        enemy.Hit(&bullet, 1.0, PowerupType::None);
    }
    EXPECT_DOUBLE_EQ(enemy.Health().Value(), 60.0);
}

TEST_F(EnemyControllerTest, TheHitPointLiesAheadOnTheCentreLineShiftedByTheSetup) {
    settings.hitpointDistanceOffset = 0.5f;
    settings.horizontalOffsetRange = 1.0f;
    setup->hitPoint = {0.25f, 0.125f};
    Start();
    EnemyController& enemy = Spawn(basic, 3.0f);
    const engine::Vector3 point = enemy.HitPoint();
    EXPECT_FLOAT_EQ(point.x, 0.25f);
    EXPECT_FLOAT_EQ(point.y, 3.625f);
    EXPECT_FLOAT_EQ(point.z, 0.0f);
}

// The hit point is kept from one ask to the next: it must follow every step of the walk, and a
// new life must find it on the path as the path is then, even at the distance it last stood.
TEST_F(EnemyControllerTest, TheHitPointFollowsTheWalkAndIsFoundAnewInEachLife) {
    settings.hitpointDistanceOffset = 0.5f;
    Start();
    EnemyController& enemy = Spawn(basic, 3.0f);
    EXPECT_FLOAT_EQ(enemy.HitPoint().y, 3.5f);
    for (int frame = 0; frame < 4; ++frame) {
        Frames(1);
        const float ahead = enemy.Movement().Distance() + 0.5f;
        EXPECT_FLOAT_EQ(enemy.HitPoint().y, ahead);
        EXPECT_FLOAT_EQ(enemy.HitPoint().y, ahead);
    }

    // The same object's next lives stand at 3 again: on this path, then on one along the x axis.
    enemy.Deactivate();
    enemy.Activate(basic, 3.0f, 1, balance.chaosFullAtWave);
    EXPECT_FLOAT_EQ(enemy.HitPoint().y, 3.5f);
    enemy.Deactivate();
    engine::SceneObject& flat = runtime.CreateObject("Flat Path");
    for (engine::Vector2 point : {engine::Vector2{0.0f, 0.0f}, {kPathLength, 0.0f}}) {
        runtime.CreateObject("Point", &flat).GetTransform().SetPosition(point);
    }
    engine::Transform& marker = runtime.CreateObject("Flat Marker").GetTransform();
    PathManager::Setup flatSetup{&flat, &marker, &marker, &marker, &marker, &marker, &marker};
    runtime.CreateObject("Flat PathManager").AddComponent<PathManager>(flatSetup).Initialize();
    enemy.Activate(basic, 3.0f, 1, balance.chaosFullAtWave);
    const engine::Vector3 point = enemy.HitPoint();
    EXPECT_FLOAT_EQ(point.x, 3.5f);
    EXPECT_FLOAT_EQ(point.y, 0.0f);
}

// The Fat's burst: one per hit streak, then a cooldown in which hits of any kind start none.
class FatBurstTest : public EnemyControllerTest {
protected:
    EnemyController* enemy = nullptr;
    void SetUp() override {
        EnemyControllerTest::SetUp();
        Start();
        enemy = &Spawn(fat);
    }
    float Speed() const { return enemy->Movement().Speed(); }
};

TEST_F(FatBurstTest, AHitStartsOneBurstThenACooldownThenAnother) {
    EXPECT_FLOAT_EQ(Speed(), 0.5f);
    enemy->Hit(1.0, PowerupType::None, false, true);
    EXPECT_FLOAT_EQ(Speed(), 1.0f);
    EXPECT_TRUE(enemy->Effector().HasSpeedBuff());
    enemy->Hit(1.0, PowerupType::None, false, true);
    EXPECT_FLOAT_EQ(Speed(), 1.0f);

    Frames(8);  // the 1 s burst is over
    EXPECT_FLOAT_EQ(Speed(), 0.5f);
    EXPECT_TRUE(enemy->Effector().HasSpeedBuff());
    enemy->Hit(1.0, PowerupType::Poison, false, false);
    EXPECT_FLOAT_EQ(Speed(), 0.5f);

    Frames(16);  // the 2 s cooldown is over
    EXPECT_FALSE(enemy->Effector().HasSpeedBuff());
    enemy->Hit(1.0, PowerupType::None, false, true);
    EXPECT_FLOAT_EQ(Speed(), 1.0f);
}

TEST_F(FatBurstTest, AFreezeDuringTheBurstMultipliesAndLeavesTheBurstWhenItEnds) {
    int bullet = 0;
    enemy->Hit(&bullet, 1.0, PowerupType::Freeze);
    EXPECT_FLOAT_EQ(Speed(), 0.5f * 2.0f * 0.5f);
    powerups.freezeDuration = 0.5f;
    enemy->Hit(&bullet, 1.0, PowerupType::Freeze);
    Frames(4);
    EXPECT_FALSE(enemy->Effector().HasFreeze());
    EXPECT_FLOAT_EQ(Speed(), 0.5f * 2.0f);
}

// The enemy sounds, on the silent backend: each effect has a clip of its own name.
class EnemySoundTest : public EnemyControllerTest {
protected:
    SoundData hit{{"Hit"}}, bossHit{{"BossHit"}}, death{{"Death"}}, deflect{{"Deflect"}};

    void SetUp() override {
        settings.hitCooldown = 0.25f;
        settings.enemyHitSound = &hit;
        settings.bossHitSound = &bossHit;
        settings.enemyDeathSound = settings.bossDeathSound = &death;
        settings.bossDeflectSound = &deflect;
        engine::AudioSystem& audio = runtime.Audio();
        audio.Mixer().AddGroup("Sound", "SoundVolume");
        for (const char* name : {"Hit", "BossHit", "Death", "Deflect"}) {
            audio.Clips().Add(std::make_shared<const engine::AudioClip>(
                name, std::vector<float>(engine::AudioClip::kSampleRate, 0.1f)));
        }
        runtime.CreateObject("AudioManager")
            .AddComponent<AudioManager>(AudioSettings{8, "Sound", {}})
            .Initialize();
        Start();
    }

    // The clips sounding, oldest first.
    std::vector<std::string> Played() const {
        std::vector<std::string> clips;
        for (SoundPlayer* player : AudioManager::Instance()->ActiveSounds()) {
            clips.push_back(player->Source().Clip()->Name());
        }
        return clips;
    }
};

TEST_F(EnemySoundTest, TheHitSoundFollowsTheReactionAndAKillSoundsOnlyItsDeath) {
    EnemyController& enemy = Spawn(basic);
    enemy.Hit(10.0, PowerupType::None, false, true);
    enemy.Hit(10.0, PowerupType::None, false, true);
    EXPECT_EQ(Played(), (std::vector<std::string>{"Hit"}));
    Frames(2);
    enemy.Hit(80.0, PowerupType::None, false, true);
    EXPECT_EQ(Played(), (std::vector<std::string>{"Hit", "Death"}));
}

TEST_F(EnemySoundTest, BossesSoundTheirOwnHitAndACopItsDeflection) {
    settings.copDeflectingChance = 1.0f;
    EnemyController& boss = Spawn(cop);
    int bullet = 0, unexpected = 0;
    boss.ExpectBullet(&bullet, 10.0);
    boss.Hit(&bullet, 10.0, PowerupType::None);
    Frames(2);
    // A bullet it never decided on is taken.
    boss.Hit(&unexpected, 10.0, PowerupType::None);
    EXPECT_EQ(Played(), (std::vector<std::string>{"Deflect", "BossHit"}));
    EXPECT_DOUBLE_EQ(boss.Health().Value(), 90.0);
}

}  // namespace
