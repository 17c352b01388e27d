#include <gtest/gtest.h>

#include "EnemyFixture.h"
#include "tests/engine/AllocationCounter.h"

namespace {

using Powerups::PowerupType;

// A full pool walking, bosses among them, with poison, freeze, area damage and the Fat's burst
// running and enemies dying and coming back: frames of play allocate nothing.
TEST(EnemyFrameAllocationTest, AFrameWithAFullPoolAndItsEffectsAllocatesNothing) {
    EnemyFixture game;
    game.balance = EnemyFixture::PoolOf(40);
    game.basic.health = 1e6;
    game.fat.health = 1e6;
    game.cop.health = 1e6;
    game.Start();
    const EnemyStats* kinds[] = {&game.basic, &game.fat, &game.cop};
    for (int i = 0; i < game.manager->PoolSize(); ++i) {
        game.manager->SpawnEnemy(*kinds[i % 3], 0.5f * static_cast<float>(i), 1);
    }
    const PowerupType effects[] = {PowerupType::Poison, PowerupType::Freeze,
                                   PowerupType::AreaDamage, PowerupType::None};
    int bullet = 0;
    auto frame = [&](int n) {
        EnemyController& target = *game.manager->Enemies()[static_cast<size_t>(n) % 40];
        if (target.CanTakeDamage()) {
            target.ExpectBullet(&bullet, 10.0);
            target.Hit(&bullet, 10.0, effects[n % 4]);
        }
        // One death and one new life now and then keep the pool turning.
        if (n % 30 == 0) {
            target.Hit(2e6, PowerupType::None, false, false);
            game.manager->SpawnEnemy(game.basic, 1.0f, 1);
        }
        game.runtime.Step(EnemyFixture::kFrame);
    };
    for (int n = 0; n < 120; ++n) {
        frame(n);
    }

    CountAllocations allocations;
    for (int n = 120; n < 240; ++n) {
        frame(n);
    }
    EXPECT_EQ(allocations.Count(), 0);
    int poisoned = 0, frozen = 0, bursting = 0;
    for (EnemyController* enemy : game.manager->Enemies()) {
        poisoned += enemy->Effector().HasPoison() ? 1 : 0;
        frozen += enemy->Effector().HasFreeze() ? 1 : 0;
        bursting += enemy->Effector().HasSpeedBuff() ? 1 : 0;
    }
    EXPECT_GT(poisoned, 0);
    EXPECT_GT(frozen, 0);
    EXPECT_GT(bursting, 0);
    EXPECT_EQ(game.manager->Object().Children().size(), 40u);
}

}  // namespace
