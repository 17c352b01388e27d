/*
 * Runs a crowded enemy pool with the shipped sprites and visuals and counts allocations over a
 * stretch of frames. A long warm-up comes first, so that whatever grows on first use has grown
 * before the counter starts. Each frame hits one enemy, sometimes spawns another, then steps the
 * runtime.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/SpriteCatalog.h"
#include "game/Enemy/EnemyVisuals.h"
#include "tests/engine/AllocationCounter.h"
#include "tests/game/EnemyFixture.h"

namespace {

using Powerups::PowerupType;

// A full pool of dressed enemies walking, pulsing on hits with their hit animations, dying by
// every death animation, fading and coming back: once the busiest moments have been seen, frames
// allocate nothing for the bodies, their tracks, their tweens or their bars.
TEST(EnemyVisualsAllocationTest, DressedPoolFramesAllocateNothing) {
    engine::SpriteCatalog sprites;
    std::string error;
    ASSERT_TRUE(sprites.LoadFolder(std::string(TIERFALL_CONTENT_DIR) + "/sprites", &error))
        << error;
    // Declared before the fixture, so it outlives the manager, whose factory captures it by
    // reference.
    auto visuals = EnemyVisuals::Load(TIERFALL_CONTENT_DIR, sprites);
    ASSERT_TRUE(visuals.Ok()) << visuals.Error();

    EnemyFixture game;
    game.balance = EnemyFixture::PoolOf(40);
    game.setup->defaultSkinName = "boss_fat";
    game.basic.health = 50.0;
    game.manager = &game.runtime.CreateObject("EnemyManager")
                        .AddComponent<EnemyManager>(
                            game.settings, game.balance, game.powerups, game.sounds,
                            [&](engine::SceneObject& parent) -> EnemyController& {
                                EnemyController& enemy =
                                    EnemyController::CreateFromTemplate(parent, game.settings);
                                visuals.Value()->Dress(enemy);
                                return enemy;
                            });
    game.manager->Initialize();
    // Six fat enemies and 24 basic ones, which leaves ten of the 40 idle at the start.
    for (int i = 0; i < 30; ++i) {
        game.manager->SpawnEnemy(i % 5 == 0 ? game.fat : game.basic, 0.5f * static_cast<float>(i),
                                 1);
    }
    int bullet = 0;
    auto frame = [&](int n) {
        // 7 shares no factor with 40, so 40 frames in a row visit every slot once. Idle and dying
        // enemies come up too, hence the check before the hit. Odd slots always get the freeze, as
        // n and its slot are both odd or both even.
        EnemyController& target = *game.manager->Enemies()[static_cast<size_t>(n * 7) % 40];
        if (target.CanTakeDamage()) {
            target.ExpectBullet(&bullet, 10.0);
            target.Hit(&bullet, 10.0, n % 2 == 0 ? PowerupType::None : PowerupType::Freeze);
        }
        // Refills the pool as the dead return to it, so that kills go on through the whole run.
        if (n % 6 == 0 && game.manager->IdleCount() > 0) {
            game.manager->SpawnEnemy(game.basic, 1.0f, 1);
        }
        game.runtime.Step(EnemyFixture::kFrame);
    };
    for (int n = 0; n < 400; ++n) {
        frame(n);
    }

    int deaths = 0;
    // Both subscriptions are made before the counter exists, so their own allocations stay out of
    // the count. They end before the locals they capture, being declared after them.
    engine::ScopedConnection counting =
        EnemyController::OnEnemyDeath.Subscribe([&deaths](EnemyController&) { ++deaths; });
    int faded = 0;
    engine::ScopedConnection fading = EnemyController::OnDeathAnimationFinished.Subscribe(
        [&faded](EnemyController&) { ++faded; });
    CountAllocations allocations;
    // n carries on from the warm-up, and 120 frames give each slot three more turns.
    for (int n = 400; n < 520; ++n) {
        frame(n);
    }
    EXPECT_EQ(allocations.Count(), 0);
    // Without deaths and finished fades inside the counted frames, a count of zero would prove
    // little.
    EXPECT_GT(deaths, 2);
    EXPECT_GT(faded, 2);
}

}  // namespace
