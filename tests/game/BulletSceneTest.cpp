#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/Bullet/BulletController.h"
#include "game/Bullet/BulletManager.h"
#include "game/Bullet/BulletSetup.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SceneBuilder.h"
#include "game/Tower/TowerManager.h"
#include "tests/support/PastOnboarding.h"
#include "tests/support/ShippedContent.h"

namespace {

// Towers saved on the first row of ground slots (the panel's five slots come first), a cannon
// and a gatling, as a restart of the same build finds them.
void SaveTwoTowers(engine::Runtime& runtime, const GameContent& content) {
    runtime.Prefs().SetInt("BuildCode", content.loadManager.buildCode);
    runtime.Prefs().SetInt(TowerManager::CountKey, 2);
    runtime.Prefs().SetInt(TowerManager::TierKey(0), 1);
    runtime.Prefs().SetInt(TowerManager::SlotKey(0), 5);
    runtime.Prefs().SetInt(TowerManager::TierKey(1), 5);
    runtime.Prefs().SetInt(TowerManager::SlotKey(1), 6);
    runtime.Prefs().SetInt(TowerManager::MaxUnlockedTierKey, 5);
}

// The game scene builds the pool of 100 bullets, and the towers on the board fire the
// designers' kinds with their pictures, drawn above the walkers.
TEST(BulletSceneTest, TheTowersOfTheGameSceneFireTheDesignersBullets) {
    ShippedContent shipped;
    ASSERT_EQ(shipped.Load(), "");
    const GameContent& content = shipped.Content();
    engine::Runtime runtime({.echoLog = false});
    SaveTwoTowers(runtime, content);
    PastOnboarding::Mark(runtime.Prefs());
    SceneBuilder(runtime, content, shipped.Sprites()).BuildGameScene();

    BulletManager* pool = BulletManager::Instance();
    ASSERT_NE(pool, nullptr);
    const int poolSize = content.bullets.PoolSize();
    ASSERT_EQ(pool->AllBullets().size(), static_cast<size_t>(poolSize));
    EXPECT_EQ(pool->AllBullets().back()->Object().Name(),
              "Bullet (" + std::to_string(poolSize - 1) + ")");

    std::set<std::string> kinds;
    for (int frame = 0; frame < 60 * 30 && kinds.size() < 2; ++frame) {
        runtime.Step(1.0f / 60.0f);
        for (BulletController* bullet : pool->AllBullets()) {
            if (!bullet->Object().ActiveSelf()) {
                continue;
            }
            kinds.insert(bullet->Setup()->name);
            EXPECT_EQ(content.bullets.Find(bullet->Setup()->name), bullet->Setup());
            ASSERT_TRUE(bullet->Renderer().sprite.has_value());
            EXPECT_EQ(bullet->Renderer().sprite->name, bullet->Setup()->sprite);
            EXPECT_TRUE(bullet->Renderer().enabled);
            EXPECT_GT(bullet->Renderer().sortingOrder, 200);
        }
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"Cannonball", "Tracer"}));
}

}  // namespace
