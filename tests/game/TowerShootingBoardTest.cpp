#include <gtest/gtest.h>

#include "TowerFixture.h"
#include "engine/render/SpriteCatalog.h"
#include "game/Bullet/BulletController.h"
#include "game/Bullet/BulletManager.h"

namespace {

// A real tower of the roster on the board, with the bullet pool built before the towers as the
// boot order builds it.
class TowerShootingBoardTest : public ::testing::Test, protected TowerFixture {
protected:
    BulletManager& StartBullets() {
        engine::SceneObject& object = runtime.CreateObject("BulletManager");
        engine::SceneObject& parent = runtime.CreateObject("Bullets");
        auto& pool = object.AddComponent<BulletManager>(
            [this](engine::SceneObject& under) -> BulletController& {
                return BulletController::CreateFromTemplate(under, sprites_);
            },
            parent);
        pool.Initialize();
        return pool;
    }

    engine::SpriteCatalog sprites_;
};

// A tier-1 tower beside a standing enemy turns to it, fires its ten bullets of 10 at one per
// second, stops once they are enough to kill, and the enemy dies as the last one lands; every
// bullet comes home.
TEST_F(TowerShootingBoardTest, ATowerInAGroundSlotShootsItsTargetDead) {
    BulletManager& pool = StartBullets();
    SaveTowers({{1, Ground(0)}});
    StartTowers();
    EnemyController& enemy = Walker(5.0f);
    ASSERT_EQ(towers->ActiveTowers().size(), 1u);
    TowerController& tower = *towers->ActiveTowers().front();

    int fired = 0;
    bool shotBeforeTurning = false;
    for (int frame = 0; frame < 14 * 8 && enemy.CanTakeDamage(); ++frame) {
        const int before = pool.IdleCount();
        runtime.Step(kFrame);
        if (pool.IdleCount() < before) {
            fired += before - pool.IdleCount();
            shotBeforeTurning |= tower.State() != TowerState::Shooting;
        }
    }
    EXPECT_FALSE(enemy.CanTakeDamage());
    EXPECT_EQ(fired, 10);
    EXPECT_FALSE(shotBeforeTurning);
    runtime.Step(kFrame);
    EXPECT_EQ(pool.IdleCount(), BulletManager::kDefaultPoolSize);
    EXPECT_NE(tower.State(), TowerState::Shooting);
}

}  // namespace
