#include <gtest/gtest.h>

#include "DropGame.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "game/Bullet/BulletController.h"
#include "game/Bullet/BulletManager.h"
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyEffector.h"
#include "game/Enemy/EnemyManager.h"
#include "game/Powerups/AreaDamageBurst.h"
#include "game/Systems/PathManager.h"

namespace {

using Powerups::PowerupType;

bool SameColor(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f &&
           std::abs(a.b - b.b) < 1e-4f;
}

}  // namespace

// A bullet that carries a powerup flies in a halo of the powerup's colour; a plain one in none,
// also when it is the same pooled bullet fired again.
TEST(PowerupLookTest, PoweredBulletsFlyInAHaloOfTheirPowerupsColour) {
    DropGame game;
    game.Step();
    EnemyStats walker = game.Content().balance.basicEnemyStats;
    walker.health = 1e9;
    EnemyController& enemy =
        *EnemyManager::Instance()->SpawnEnemy(walker, PathManager::SpawnDistance() + 3.0f, 1);
    const BulletSetup& kind = *game.Content().bullets.Find("Cannonball");
    const Powerups::PowerupSettings& settings = game.Content().powerupSettings;
    BulletManager& bullets = *BulletManager::Instance();
    for (const PowerupType type : {PowerupType::Freeze, PowerupType::None, PowerupType::Poison,
                                   PowerupType::AreaDamage, PowerupType::None}) {
        BulletController& bullet =
            *bullets.SpawnBullet(kind, {0.0f, 0.0f}, {1.0f, 1.0f}, enemy, type, 1.0);
        ASSERT_NE(bullet.Halo(), nullptr);
        EXPECT_EQ(bullet.Halo()->enabled, type != PowerupType::None);
        if (type != PowerupType::None) {
            EXPECT_TRUE(SameColor(bullet.Halo()->color, settings.ColorOf(type)));
        }
    }
    EXPECT_EQ(bullets.PoweredBullets(), 3);
}

// An area hit bursts a ring in the area colour from its centre out to the hit's radius, which
// then fades away; the pool's rings are taken in turn.
TEST(PowerupLookTest, AnAreaHitBurstsARingOutToItsRadius) {
    DropGame game;
    game.Step();
    auto* burst =
        game.Runtime().FindObject("Area Bursts")->GetComponent<Powerups::AreaDamageBurst>();
    ASSERT_NE(burst, nullptr);
    const float radius = game.Content().powerupSettings.areaRange;
    EnemyEffector::OnAreaDamage.Raise({1.0f, 2.0f}, radius);
    engine::SpriteRenderer& ring = *burst->Rings().front();
    EXPECT_TRUE(ring.enabled);
    EXPECT_EQ(ring.GetTransform().Position().XY(), (engine::Vector2{1.0f, 2.0f}));
    EXPECT_TRUE(SameColor(ring.color, game.Content().powerupSettings.areaDamageColor));
    EXPECT_LT(ring.GetTransform().LocalScale().x, 2.0f * radius);
    game.Step(static_cast<int>(Powerups::AreaDamageBurst::kDuration * 60.0f) + 2);
    EXPECT_NEAR(ring.GetTransform().LocalScale().x, 2.0f * radius, 1e-3f);
    EXPECT_FALSE(ring.enabled);
    EnemyEffector::OnAreaDamage.Raise({0.0f, 0.0f}, radius);
    EXPECT_TRUE(burst->Rings()[1]->enabled);
    EXPECT_EQ(burst->Played(), 2);
}
