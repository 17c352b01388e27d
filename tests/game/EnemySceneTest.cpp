/*
 * Loads the real game content, builds the whole game scene from it and checks that the enemy pool
 * is wired to the balance, the settings and the path. One enemy is then spawned and walked for a
 * second.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyManager.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SceneBuilder.h"
#include "game/Systems/PathManager.h"
#include "tests/support/PastOnboarding.h"

namespace {

// The directory comes from a macro that the build has to define; without it the file does not
// compile.
const std::filesystem::path kContent = TIERFALL_CONTENT_DIR;

}  // namespace

// The game scene builds the pool under the manager from the enemy template, and a spawned
// enemy walks the board's road.
TEST(EnemySceneTest, TheGameSceneBuildsThePoolAndItsEnemiesWalkTheRoad) {
    engine::Result<GameContent> content = GameContent::Load(kContent);
    ASSERT_TRUE(content.Ok()) << content.Error();
    engine::Runtime runtime({.echoLog = false});
    engine::SpriteCatalog sprites;
    // Written to the preferences before the scene is built, so that the builder already finds them
    // marked.
    PastOnboarding::Mark(runtime.Prefs());
    SceneBuilder(runtime, content.Value(), sprites).BuildGameScene();

    EnemyManager* manager = EnemyManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->PoolSize(), content.Value().balance.GetEnemyPoolCount());
    EnemyController& enemy = *manager->Enemies().front();
    EXPECT_EQ(enemy.DetectCollider().layer, content.Value().enemySettings.detectLayer);

    const EnemyStats& basic = content.Value().balance.basicEnemyStats;
    // On a fresh pool the first spawn lends the front enemy, so `enemy` is the one that walks
    // below.
    ASSERT_EQ(manager->SpawnEnemy(basic, PathManager::SpawnDistance(), 1), &enemy);
    const float start = enemy.Movement().Distance();
    // 60 steps of 1/60 s make one second of walking.
    for (int frame = 0; frame < 60; ++frame) {
        runtime.Step(1.0f / 60.0f);
    }
    EXPECT_GT(enemy.Movement().Distance(), start);
    EXPECT_TRUE(enemy.CanTakeDamage());
}
