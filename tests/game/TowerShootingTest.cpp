#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BulletFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/SortingGroup.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/SoundData.h"
#include "game/Tower/TowerAnimator.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerSettings.h"
#include "game/Tower/TowerSetup.h"
#include "game/Tower/TowerShooting.h"
#include "game/Tower/TowerStats.h"

namespace {

using Powerups::PowerupType;

// Runs the shooting update every frame, as the tower's state machine does on the board.
class ShootingDriver : public engine::Component {
public:
    explicit ShootingDriver(TowerShooting& shooting) : shooting_(shooting) {}
    void Tick() override { shooting_.UpdateShooting(); }

private:
    TowerShooting& shooting_;
};

// A tower body with four barrels standing at x = 0..3, each with its spawn point half a unit
// ahead, firing at one enemy far up the path with slow bullets, so that no bullet arrives during
// a test and the pool hands them out in order. Frames are an eighth of a second: a period of
// 1.5 s is 12 frames, and half of it 6.
struct ShootingGame : BulletFixture {
    TowerSettings towerSettings;
    std::vector<std::unique_ptr<TowerSetup>> setups;
    std::vector<std::unique_ptr<TowerStats>> tiers;
    EnemyController* target = nullptr;
    engine::SceneObject* body = nullptr;
    TowerShooting* shooting = nullptr;
    TowerAnimator* animator = nullptr;
    int frame = 0;
    // The barrel of every bullet fired so far, by the frame it left in.
    std::vector<std::pair<int, int>> shots;

    ShootingGame() {
        towerSettings.barrelScale = {1.25f, 0.75f};
        towerSettings.barrelDuration = 0.5f;
        towerSettings.barrelEasing = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        towerSettings.bodyPosition = {0.0f, -0.25f};
        towerSettings.bodyDuration = 0.5f;
        towerSettings.bodyEasing = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        kind.speed = 0.25f;
        basic.health = 1e6;
        StartBullets();
        target = &Spawn(basic, 30.0f);

        engine::SceneObject& tower = runtime.CreateObject("Tower");
        body = &runtime.CreateObject("Body", &tower);
        for (int i = 0; i < 4; ++i) {
            engine::SceneObject& barrel = runtime.CreateObject("Barrel", body);
            barrel.GetTransform().SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
            runtime.CreateObject("Spawn", &barrel).GetTransform().SetLocalPosition({0.0f, 0.5f});
        }
        shooting = &tower.AddComponent<TowerShooting>();
        animator = &tower.AddComponent<TowerAnimator>();
        auto& group = tower.AddComponent<engine::SortingGroup>();
        // The animator only keeps the controller; an inactive one never runs its own frames.
        engine::SceneObject& controllerObject = runtime.CreateObject("Controller");
        controllerObject.SetActive(false);
        auto& controller =
            controllerObject.AddComponent<TowerController>(TowerController::Parts{}, towerSettings);
        animator->Initialize(controller, group, towerSettings);
        animator->Activate(body->GetTransform());
        tower.AddComponent<ShootingDriver>(*shooting);
    }

    // A tier of `damage` and `period` whose barrels have these phases (fractions of the period)
    // and damage shares (1 each if left out).
    const TowerStats& Tier(const std::vector<float>& phases, float period, double damage = 100.0,
                           const std::vector<double>& shares = {}) {
        TowerSetup& setup = *setups.emplace_back(std::make_unique<TowerSetup>());
        for (size_t i = 0; i < phases.size(); ++i) {
            PointData point;
            point.pointID = static_cast<int>(i);
            point.bullet = &kind;
            point.scale = 0.5f + 0.25f * static_cast<float>(i);
            point.damage = i < shares.size() ? shares[i] : 1.0;
            point.offset = phases[i];
            setup.bulletPoints.push_back(point);
        }
        const int tier = static_cast<int>(tiers.size()) + 1;
        tiers.push_back(std::make_unique<TowerStats>(TowerStats{tier, &setup, damage, period, 0}));
        return *tiers.back();
    }

    void Arm(const TowerStats& stats) {
        shooting->Activate(*animator, body->GetTransform(), stats);
        shooting->SetTarget(target);
    }

    // Runs frames, noting the bullets that left in each. Bullets tick before the tower, so a new
    // one still stands on its spawn point, whose x names its barrel.
    void Run(int count) {
        for (int i = 0; i < count; ++i) {
            runtime.Step(kFrame);
            ++frame;
            for (int n = static_cast<int>(shots.size()); n < InFlight(); ++n) {
                const BulletController& bullet = *bullets->AllBullets()[n];
                const float x = bullet.GetTransform().Position().x;
                shots.emplace_back(frame, static_cast<int>(std::lround(x)));
            }
        }
    }

    std::vector<int> FramesOf(int barrel) const {
        std::vector<int> frames;
        for (auto [at, from] : shots) {
            if (from == barrel) {
                frames.push_back(at);
            }
        }
        return frames;
    }
};

TEST(TowerShootingTest, EachBarrelFiresOncePerPeriodAtItsPhase) {
    struct Case {
        std::vector<float> phases;
        std::vector<std::vector<int>> frames;
        int primary;
    };
    const Case cases[] = {
        {{0.0f}, {{1, 13, 25}}, 0},
        {{0.0f, 0.5f}, {{1, 13, 25}, {7, 19}}, 0},
        // The barrel of the smallest phase opens the cycle, wherever it stands.
        {{0.5f, 0.0f}, {{7, 19}, {1, 13, 25}}, 1},
        {{0.25f, 0.5f, 0.25f}, {{4, 16, 28}, {7, 19}, {4, 16, 28}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.phases));
        ShootingGame game;
        game.Arm(game.Tier(c.phases, 1.5f));
        game.shooting->StartShooting();
        game.Run(30);
        EXPECT_EQ(game.shooting->PrimaryID(), c.primary);
        for (size_t barrel = 0; barrel < c.frames.size(); ++barrel) {
            EXPECT_EQ(game.FramesOf(static_cast<int>(barrel)), c.frames[barrel])
                << "barrel " << barrel;
        }
    }
}

// Each bullet leaves its barrel's spawn point at the barrel's scale with the barrel's share of
// the damage, and the target counts every one as on its way.
TEST(TowerShootingTest, TwoHalfBarrelsDealTheTierDamageOncePerPeriod) {
    ShootingGame game;
    game.Arm(game.Tier({0.0f, 0.5f}, 1.5f, 80.0, {0.5, 0.5}));
    game.shooting->StartShooting();
    game.Run(12);
    ASSERT_EQ(game.InFlight(), 2);
    double total = 0.0;
    for (int n = 0; n < 2; ++n) {
        const BulletController& bullet = *game.bullets->AllBullets()[n];
        total += bullet.Damage();
        EXPECT_EQ(bullet.Enemy(), game.target);
        EXPECT_EQ(bullet.Setup(), &game.kind);
    }
    EXPECT_DOUBLE_EQ(total, 80.0);
    EXPECT_DOUBLE_EQ(game.target->ExpectedDamage(), 80.0);
    const BulletController& second = *game.bullets->AllBullets()[1];
    EXPECT_EQ(second.GetTransform().LocalScale(), engine::Vector3(0.75f, 0.75f, 1.0f));
}

// Stopped 0.25 s after a shot, a one-barrel tower with a 1.5 s period counts on for 1.25 s and
// then waits with its barrel ready: a start after that fires at once, a start before it fires
// when the period is over, as if it had never stopped. A second barrel passing its phase while
// the first finishes does not fire, so the volley keeps its rhythm.
TEST(TowerShootingTest, StoppingFinishesTheCycleAndRestartingKeepsTheRhythm) {
    struct Case {
        std::vector<float> phases;
        int restartAfter;
        std::vector<std::vector<int>> frames;
    };
    const Case cases[] = {
        {{0.0f}, 20, {{1, 21, 33}}},
        {{0.0f}, 6, {{1, 13, 25}}},
        {{0.0f, 0.5f}, 15, {{1, 16, 28}, {22, 34}}},
        // Restarted while finishing, it still fires nothing until the first barrel is ready.
        {{0.0f, 0.5f}, 4, {{1, 13, 25}, {19, 31}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.phases) + " restart after frame " +
                     std::to_string(c.restartAfter));
        ShootingGame game;
        game.Arm(game.Tier(c.phases, 1.5f));
        game.shooting->StartShooting();
        game.Run(2);
        game.shooting->StopShooting();
        EXPECT_TRUE(game.shooting->NeedsToUpdate());
        game.Run(c.restartAfter - 2);
        if (c.restartAfter > 13) {
            // Frozen with the first barrel ready since frame 13.
            EXPECT_FALSE(game.shooting->NeedsToUpdate());
            EXPECT_FLOAT_EQ(game.shooting->Points()[0].timer, 1.5f);
        }
        game.shooting->StartShooting();
        game.Run(34 - c.restartAfter);
        for (size_t barrel = 0; barrel < c.frames.size(); ++barrel) {
            EXPECT_EQ(game.FramesOf(static_cast<int>(barrel)), c.frames[barrel])
                << "barrel " << barrel;
        }
    }
}

// A tower upgraded by a merge while it fires keeps firing, with the new barrels at once.
TEST(TowerShootingTest, AnUpgradeWhileShootingFiresTheNewBarrelsFromTheFirstFrame) {
    ShootingGame game;
    game.Arm(game.Tier({0.0f}, 1.5f));
    game.shooting->StartShooting();
    game.Run(3);
    game.Arm(game.Tier({0.0f, 0.5f}, 1.0f));
    EXPECT_TRUE(game.shooting->CanShoot());
    EXPECT_EQ(game.shooting->PointCount(), 2);
    game.Run(9);
    EXPECT_EQ(game.FramesOf(0), (std::vector<int>{1, 4, 12}));
    EXPECT_EQ(game.FramesOf(1), (std::vector<int>{8}));
}

// Barrels firing in one frame give one recoil of the body and one sound; each fired barrel
// squashes, a barrel waiting for its phase does not.
TEST(TowerShootingTest, AVolleyRecoilsAndSoundsOnceAndSquashesTheBarrelsThatFired) {
    ShootingGame game;
    game.runtime.Audio().Mixer().AddGroup("Sound", "SoundVolume");
    game.runtime.Audio().Clips().Add(std::make_shared<const engine::AudioClip>(
        "Fire", std::vector<float>(engine::AudioClip::kSampleRate, 0.1f)));
    auto& audio = game.runtime.CreateObject("AudioManager")
                      .AddComponent<AudioManager>(AudioSettings{4, "Sound", {}});
    audio.Initialize();
    SoundData fire;
    fire.audioClips = {"Fire"};
    game.kind.sound = &fire;

    game.Arm(game.Tier({0.0f, 0.0f, 0.5f}, 1.5f));
    game.shooting->StartShooting();
    game.Run(1);
    EXPECT_EQ(game.InFlight(), 2);
    EXPECT_EQ(audio.ActiveSounds().size(), 1u);
    game.Run(1);
    EXPECT_LT(game.body->GetTransform().LocalPosition().y, 0.0f);
    const auto& barrels = game.body->Children();
    EXPECT_NE(barrels[0]->GetTransform().LocalScale(), engine::Vector3::One());
    EXPECT_NE(barrels[1]->GetTransform().LocalScale(), engine::Vector3::One());
    EXPECT_EQ(barrels[2]->GetTransform().LocalScale(), engine::Vector3::One());
    EXPECT_EQ(audio.ActiveSounds().size(), 1u);
}

// The squash comes before the shot and sets the barrel back to its rest scale at once, so a
// barrel that fires again while its last squash runs sends the bullet from its muzzle at rest.
TEST(TowerShootingTest, ABarrelFiringDuringItsSquashFiresFromTheMuzzleAtRest) {
    ShootingGame game;
    // No recoil: only the barrel's squash moves the muzzle.
    game.towerSettings.bodyPosition = {0.0f, 0.0f};
    game.Arm(game.Tier({0.0f}, 0.25f));
    game.shooting->StartShooting();
    game.Run(2);
    engine::Transform& barrel = game.body->Children()[0]->GetTransform();
    ASSERT_LT(barrel.LocalScale().y, 1.0f) << "the first squash still runs";
    game.Run(1);
    ASSERT_EQ(game.InFlight(), 2);
    EXPECT_FLOAT_EQ(game.bullets->AllBullets()[1]->GetTransform().Position().y, 0.5f);
}

// The powerup travels with the bullet as it was when fired; changing the tower's later leaves
// bullets in flight as they are.
TEST(TowerShootingTest, EachBulletCarriesThePowerupOfTheMomentItWasFired) {
    ShootingGame game;
    game.Arm(game.Tier({0.0f}, 0.25f));
    game.shooting->SetPowerup(PowerupType::Poison);
    game.shooting->StartShooting();
    game.Run(1);
    game.shooting->ClearPowerup();
    game.Run(2);
    game.shooting->SetPowerup(PowerupType::Freeze);
    game.Run(2);
    ASSERT_EQ(game.InFlight(), 3);
    const auto& all = game.bullets->AllBullets();
    EXPECT_EQ(all[0]->Powerup(), PowerupType::Poison);
    EXPECT_EQ(all[1]->Powerup(), PowerupType::None);
    EXPECT_EQ(all[2]->Powerup(), PowerupType::Freeze);
}

// With all 100 bullets in flight a due barrel skips its shot: nothing is fired, counted on the
// enemy, squashed or sounded, and the barrel fires again at its next phase, not as soon as a
// bullet comes back.
TEST(TowerShootingTest, WithThePoolEmptyADueBarrelSkipsItsShotAndKeepsItsRhythm) {
    ShootingGame game;
    EnemyController& other = game.Spawn(game.basic, 25.0f);
    for (int i = 0; i < BulletManager::kDefaultPoolSize; ++i) {
        game.bullets->SpawnBullet(game.kind, {-5.0f, 0.0f}, {1.0f, 1.0f}, other, PowerupType::None,
                                  1.0);
    }
    game.Arm(game.Tier({0.0f}, 1.5f));
    game.shooting->StartShooting();
    game.runtime.Step(EnemyFixture::kFrame);
    EXPECT_EQ(game.bullets->IdleCount(), 0);
    EXPECT_DOUBLE_EQ(game.target->ExpectedDamage(), 0.0);
    EXPECT_EQ(game.body->GetTransform().LocalPosition(), engine::Vector3());

    BulletController& back = *game.bullets->AllBullets()[0];
    game.bullets->DespawnBullet(back);
    for (int frame = 2; frame <= 12; ++frame) {
        game.runtime.Step(EnemyFixture::kFrame);
        ASSERT_EQ(game.bullets->IdleCount(), 1) << "frame " << frame;
    }
    game.runtime.Step(EnemyFixture::kFrame);
    EXPECT_EQ(game.bullets->IdleCount(), 0);
    EXPECT_EQ(back.Enemy(), game.target);
    EXPECT_DOUBLE_EQ(game.target->ExpectedDamage(), 100.0);
}

// A look naming a barrel its body does not have fires with the barrels it has, and says so.
TEST(TowerShootingTest, ALookBarrelMissingFromTheBodyIsSkippedWithOneLine) {
    ShootingGame game;
    TowerStats stats = game.Tier({0.0f, 0.5f}, 1.5f);
    TowerSetup setup = *stats.setup;
    setup.bulletPoints[0].pointID = 7;
    stats.setup = &setup;
    game.runtime.GetLog().Clear();
    game.Arm(stats);
    EXPECT_EQ(game.shooting->PointCount(), 1);
    EXPECT_EQ(game.shooting->PrimaryID(), 0);
    ASSERT_EQ(game.runtime.GetLog().Lines().size(), 1u);
    EXPECT_TRUE(game.runtime.GetLog().Contains("barrel 7"));
    game.shooting->StartShooting();
    game.Run(12);
    EXPECT_EQ(game.FramesOf(1), (std::vector<int>{7}));
}

}  // namespace
