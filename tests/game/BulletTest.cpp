/*
 * Checks bullets from pool to impact, and the library their kinds are read from. The flight tests
 * build a small game through BulletFixture, fire with SpawnBullet, step frames until the bullet's
 * object turns inactive, which means it is back in the pool, and then look at the enemy and the
 * idle count. The library tests write small JSON files and check what BulletLibrary finds in them
 * or how it refuses them. The last test loads the game's own content, joining bullet kinds to real
 * pictures and sounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "BulletFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Bullet/BulletLibrary.h"
#include "game/Enemy/EnemyEffector.h"
#include "game/Enemy/EnemyHealth.h"
#include "tests/support/TempDir.h"

namespace {

using Powerups::PowerupType;

// The threshold is a squared distance, so its root is what the measured distances below can be
// compared with.
const float kArrivalDistance = std::sqrt(BulletController::DISTANCE_THRESHOLD);

// Protected inheritance lets the test bodies use the fixture's members by bare name. Each test
// gets a new object and so its own game and pool.
class BulletTest : public ::testing::Test, protected BulletFixture {};

TEST_F(BulletTest, ThePoolHoldsExactlyAHundredIdleBulletsAndRefusesTheHundredAndFirst) {
    StartBullets();
    const auto& children = bulletParent->Children();
    ASSERT_EQ(children.size(), 100u);
    EXPECT_EQ(children.front()->Name(), "Bullet (0)");
    EXPECT_EQ(children.back()->Name(), "Bullet (99)");
    for (engine::SceneObject* child : children) {
        EXPECT_FALSE(child->ActiveSelf()) << child->Name();
    }

    // One enemy serves as target for all the shots. No frame runs in this test, so no bullet can
    // arrive and slip back into the pool between the counts.
    EnemyController& enemy = Spawn(basic, 30.0f);
    for (int i = 0; i < 100; ++i) {
        ASSERT_NE(
            bullets->SpawnBullet(kind, {0.0f, 0.0f}, {1.0f, 1.0f}, enemy, PowerupType::None, 1.0),
            nullptr);
    }
    // An empty pool answers with null and does not grow, so a caller must be ready for a shot that
    // is not fired.
    EXPECT_EQ(bullets->SpawnBullet(kind, {0.0f, 0.0f}, {1.0f, 1.0f}, enemy, PowerupType::None, 1.0),
              nullptr);
    EXPECT_EQ(bulletParent->Children().size(), 100u);

    // A bullet handed back twice is queued once, so it can never fly two shots.
    BulletController& back = *bullets->AllBullets()[7];
    bullets->DespawnBullet(back);
    bullets->DespawnBullet(back);
    EXPECT_EQ(bullets->IdleCount(), 1);
    // With one bullet idle, the next shot has to be that one, and the shot after it finds nothing.
    // Had the second hand-back been queued too, the last call would return the same bullet while
    // it was flying.
    EXPECT_EQ(bullets->SpawnBullet(kind, {0.0f, 0.0f}, {1.0f, 1.0f}, enemy, PowerupType::None, 1.0),
              &back);
    EXPECT_EQ(bullets->SpawnBullet(kind, {0.0f, 0.0f}, {1.0f, 1.0f}, enemy, PowerupType::None, 1.0),
              nullptr);
}

TEST_F(BulletTest, ABulletChasesAWalkingEnemyAndHitsItWithItsDamageAndPowerup) {
    StartBullets();
    EnemyController& enemy = Spawn(basic, 5.0f);
    const engine::Vector3 start = enemy.HitPoint();
    BulletController& bullet =
        *bullets->SpawnBullet(kind, {3.0f, 0.0f}, {0.5f, 0.75f}, enemy, PowerupType::Freeze, 10.0);
    EXPECT_TRUE(bullet.Object().ActiveSelf());
    EXPECT_EQ(bullet.GetTransform().Position(), engine::Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(bullet.GetTransform().LocalScale(), engine::Vector3(0.5f, 0.75f, 1.0f));
    ASSERT_TRUE(bullet.Renderer().sprite.has_value());
    EXPECT_EQ(bullet.Renderer().sprite->name, "towers/bullet_ball");

    int frames = 0;
    // The frame limit ends the loop if the bullet never arrives; the assertion after the loop then
    // reports it.
    while (bullet.Object().ActiveSelf() && frames < 100) {
        // Its nose points at the enemy from the first drawn frame on.
        const engine::Vector2 toTarget =
            (enemy.HitPoint() - bullet.GetTransform().Position()).XY().Normalized();
        // A dot product of two unit vectors above 0.999 means the angle between them is under
        // about 2.6 degrees.
        EXPECT_GT(engine::Vector2::Dot(bullet.GetTransform().Up().XY(), toTarget), 0.999f)
            << "frame " << frames;
        runtime.Step(kFrame);
        ++frames;
    }
    ASSERT_FALSE(bullet.Object().ActiveSelf());
    EXPECT_EQ(bullets->IdleCount(), 100);
    // It met the enemy where the enemy had walked to, not where it stood when fired.
    const engine::Vector3 end = bullet.GetTransform().Position();
    EXPECT_GT(enemy.HitPoint().y, start.y + 0.5f);
    // Enemies move before bullets within a frame, so the hit point read after the last step is the
    // one the bullet was measured against. The bullet keeps its final position while idle, which
    // is why it can still be read here.
    EXPECT_LE(engine::Vector2::Distance(end.XY(), enemy.HitPoint().XY()), kArrivalDistance);
    EXPECT_DOUBLE_EQ(enemy.Health().Value(), basic.health - 10.0);
    EXPECT_TRUE(enemy.Effector().HasFreeze());
}

// Pooled bullets serve every kind in turn: each shot shows its own kind's picture, and a kind
// whose picture is missing flies unseen rather than in the last kind's looks.
TEST_F(BulletTest, EachShotShowsItsKindsPictureOrNone) {
    StartBullets();
    EnemyController& enemy = Spawn(basic, 30.0f);
    BulletSetup unseen{"Ghost", "towers/missing", nullptr, 4.0f};
    // One fixed bullet is watched through the three rounds, so what it shows in the second could
    // only be left over from the first.
    BulletController& first = *bullets->AllBullets()[0];
    for (const BulletSetup* setup : {&kind, &unseen, &kind}) {
        // Firing the whole pool guarantees that the watched bullet is among those fired, whatever
        // order the pool hands them out in.
        for (int i = 0; i < 100; ++i) {
            bullets->SpawnBullet(*setup, {0.0f, 0.0f}, {1.0f, 1.0f}, enemy, PowerupType::None, 1.0);
        }
        EXPECT_EQ(first.Renderer().enabled, setup == &kind) << setup->name;
        // This holds in the unseen round too: the old picture stays on the renderer, and only the
        // disabled renderer keeps it off the screen. Code that reads the sprite must therefore
        // check enabled as well.
        EXPECT_EQ(first.Renderer().sprite->name, "towers/bullet_ball");
        // All bullets go back so that the next round can again fire a full hundred.
        for (BulletController* bullet : bullets->AllBullets()) {
            bullets->DespawnBullet(*bullet);
        }
    }
}

// A bullet fired at a life that ended meets no enemy: it finishes its flight to where it last
// saw the enemy, vanishes there and hurts nobody, even when the pool lends the enemy object out
// again for a new life elsewhere.
// Each case plays its own game, so the suite has no shared fixture.
TEST(BulletAfterDeathTest, ABulletWhoseEnemyDiedHitsNothing) {
    // What becomes of the enemy object after the death: still active for its fade, back in the
    // pool, or already in use for another life.
    enum class After { Fading, Pooled, LentOutAgain };
    for (After after : {After::Fading, After::Pooled, After::LentOutAgain}) {
        SCOPED_TRACE(static_cast<int>(after));
        BulletFixture game;
        game.StartBullets();
        EnemyController& enemy = game.Spawn(game.basic, 4.0f);
        // A listener on the death stands for the visuals, which keep a dead enemy for its fade.
        engine::ScopedConnection fade;
        if (after == After::Fading) {
            fade = enemy.OnDeath.Subscribe([] {});
        }
        // Taken before the death. No frame runs between the shot and the kill, so this is also the
        // last place the bullet saw its enemy.
        const engine::Vector3 lastSeen = enemy.HitPoint();
        BulletController& bullet = *game.bullets->SpawnBullet(game.kind, {4.0f, 0.0f}, {1.0f, 1.0f},
                                                              enemy, PowerupType::Poison, 10.0);
        enemy.Hit(1e6, PowerupType::None, false, false);
        // With a listener on the death the object stays active; without one it is given back at
        // once.
        EXPECT_EQ(enemy.Object().ActiveSelf(), after == After::Fading);
        if (after == After::LentOutAgain) {
            EnemyController* again = nullptr;
            // The pool may hand out other enemies first, so spawning repeats until the dead one's
            // object comes round again. The new life starts at 4.5 instead of 4, away from the
            // spot the bullet is heading for.
            for (int i = 0; i < 6 && again != &enemy; ++i) {
                again = game.manager->SpawnEnemy(game.basic, 4.5f, 1);
            }
            ASSERT_EQ(again, &enemy);
        }

        // The helper gives up at 200 frames, so a result of 200 would mean that the bullet was
        // still flying.
        EXPECT_LT(game.FramesUntilArrival(bullet), 200);
        EXPECT_EQ(game.bullets->IdleCount(), 100);
        EXPECT_LE(engine::Vector2::Distance(bullet.GetTransform().Position().XY(), lastSeen.XY()),
                  kArrivalDistance);
        if (after == After::LentOutAgain) {
            // Full health and no poison show that the bullet did not take the reused object for
            // its old target.
            EXPECT_DOUBLE_EQ(enemy.Health().Value(), game.basic.health);
            EXPECT_FALSE(enemy.Effector().HasPoison());
        }
    }
}

class BulletLibraryTest : public ::testing::Test {
protected:
    // Each call replaces the same Bullets.json and loads it against sounds_, so a test can try
    // many texts in turn.
    engine::Result<BulletLibrary> LoadText(const std::string& text) {
        const std::filesystem::path file = dir_.Path() / "Bullets.json";
        std::ofstream(file) << text;
        return BulletLibrary::Load(file, sounds_);
    }

    // Must stay above sounds_: members are initialised in the order they are declared, and
    // Sounds() already writes into this folder.
    TempDir dir_;
    SoundLibrary sounds_ = Sounds();

    SoundLibrary Sounds() {
        const std::filesystem::path file = dir_.Path() / "sounds.json";
        // "Fire" is the only sound defined, so any other name in a bullet's entry counts as
        // unknown.
        std::ofstream(file) << R"({"clips": [{"name": "Pop"}],
                                   "sounds": [{"name": "Fire", "audioClips": ["Pop"]}]})";
        return SoundLibrary::Load(file).Value();
    }
};

TEST_F(BulletLibraryTest, KindsAreFoundByNameWithTheirPictureSoundAndSpeedBesideThePoolSize) {
    auto library = LoadText(R"({"poolSize": 37, "bullets": [
        {"name": "Ball", "sprite": "towers/ball", "sound": "Fire", "speed": 9.5},
        {"name": "Quiet", "sprite": "towers/quiet", "speed": 3}]})");
    ASSERT_TRUE(library.Ok()) << library.Error();
    const BulletSetup* ball = library.Value().Find("Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->sprite, "towers/ball");
    // Both pointers name the same object, so the kind refers to the sound library's own entry and
    // that library has to outlive the bullets.
    EXPECT_EQ(ball->sound, sounds_.Find("Fire"));
    EXPECT_FLOAT_EQ(ball->speed, 9.5f);
    EXPECT_EQ(library.Value().PoolSize(), 37);
    ASSERT_NE(library.Value().Find("Quiet"), nullptr);
    // A kind may leave its sound out and then holds null, so code that fires it has to check
    // before playing.
    EXPECT_EQ(library.Value().Find("Quiet")->sound, nullptr);
    EXPECT_EQ(library.Value().Find("Rocket"), nullptr);
}

TEST_F(BulletLibraryTest, ABadKindStopsTheLoadWithOneLineNamingIt) {
    struct Case {
        const char* text;
        // Only a part of the message, unlike the balance tests, which compare it whole. For a
        // field left out the name alone is enough.
        const char* expected;
    };
    const Case cases[] = {
        {R"({"poolSize": 100, "bullets": []})", "bullets must list at least one bullet"},
        {R"({"poolSize": 100, "bullets": [{"name": "", "sprite": "a", "speed": 1}]})",
         "name must not be empty"},
        {R"({"poolSize": 100, "bullets": [{"name": "A", "sprite": "a", "speed": 1},
                         {"name": "A", "sprite": "b", "speed": 1}]})",
         "\"A\" is used by another bullet"},
        {R"({"poolSize": 100, "bullets": [{"name": "A", "sprite": "", "speed": 1}]})",
         "sprite must name a picture"},
        {R"({"poolSize": 100, "bullets": [{"name": "A", "sprite": "a", "speed": 0}]})",
         "speed must be above 0"},
        {R"({"poolSize": 100, "bullets": [{"name": "A", "sprite": "a", "speed": 1, "sound": "Boom"}]})",
         "unknown sound \"Boom\""},
        {R"({"poolSize": 100, "bullets": [{"name": "A", "sprite": "a"}]})", "speed"},
        {R"({"poolSize": 0, "bullets": [{"name": "A", "sprite": "a", "speed": 1}]})",
         "poolSize must be between 1 and 1000, got 0"},
        {R"({"bullets": [{"name": "A", "sprite": "a", "speed": 1}]})", "poolSize"},
    };
    for (const Case& c : cases) {
        auto library = LoadText(c.text);
        ASSERT_FALSE(library.Ok()) << c.text;
        EXPECT_NE(library.Error().find("Bullets.json"), std::string::npos) << library.Error();
        EXPECT_NE(library.Error().find(c.expected), std::string::npos) << library.Error();
        // A line break inside the message would split the report, so it is ruled out for each
        // fault.
        EXPECT_EQ(library.Error().find('\n'), std::string::npos) << library.Error();
    }
}

// Every kind the designers wrote has a picture to draw and a sound to fire with.
TEST(BulletContentTest, EveryBulletOfTheGameHasItsPictureAndSound) {
    const std::filesystem::path content = TIERFALL_CONTENT_DIR;
    // Sounds load first because the bullet file names them, and an unknown name makes its load
    // fail.
    auto sounds = SoundLibrary::Load(content / "sounds" / "sounds.json");
    ASSERT_TRUE(sounds.Ok()) << sounds.Error();
    auto library = BulletLibrary::Load(content / "settings" / "Bullets.json", sounds.Value());
    ASSERT_TRUE(library.Ok()) << library.Error();
    engine::SpriteCatalog sprites;
    std::string error;
    ASSERT_TRUE(sprites.LoadFolder((content / "sprites").string(), &error)) << error;
    EXPECT_GE(library.Value().Count(), 5);
    for (const char* name : {"Cannonball", "Slug", "Bolt", "Rocket", "Tracer"}) {
        const BulletSetup* bullet = library.Value().Find(name);
        ASSERT_NE(bullet, nullptr) << name;
        // The bullet library takes a sprite name without looking it up, as the made-up names above
        // show, so a misspelt picture would come to light here and not when the file loads.
        EXPECT_NE(sprites.Find(bullet->sprite), nullptr) << bullet->sprite;
        EXPECT_NE(bullet->sound, nullptr) << name;
    }
}

}  // namespace
