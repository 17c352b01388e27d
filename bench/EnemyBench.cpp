// The cost of enemies in play: one frame with the whole pool walking, bosses among them, while
// poison ticks, freezes pulse, area hits query the physics and the Fat bursts, with enemies
// leaving the road and coming back. Bare enemies show the logic alone; dressed ones carry the
// game's skeletal bodies, animators and health bars as the game scene builds them. Shows
// whether a crowded late wave stays cheap.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyEffector.h"
#include "game/Enemy/EnemyManager.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Enemy/EnemySettings.h"
#include "game/Enemy/EnemyStats.h"
#include "game/Enemy/EnemyVisuals.h"
#include "game/Powerups/PowerupSettings.h"
#include "game/Systems/BalanceSettings.h"
#include "game/Systems/PathManager.h"

namespace {

using Powerups::PowerupType;

// The game's art, rasterised once for every run that dresses its enemies.
const engine::SpriteCatalog& GameSprites() {
    static const engine::SpriteCatalog sprites = [] {
        engine::SpriteCatalog catalog;
        std::string error;
        catalog.LoadFolder(std::string(TIERFALL_CONTENT_DIR) + "/sprites", &error);
        return catalog;
    }();
    return sprites;
}

// Arguments: the pool size, and 1 to dress the enemies with the game's visuals.
void BM_FrameWithFullEnemyPool(benchmark::State& state) {
    engine::Runtime runtime({.echoLog = false});
    // A winding road, so movement pays for segment lookups as on the board.
    engine::SceneObject& path = runtime.CreateObject("Path");
    for (int i = 0; i <= 12; ++i) {
        const float x = (i % 2 == 0) ? -3.0f : 3.0f;
        runtime.CreateObject("Point", &path).GetTransform().SetPosition({x, 2.0f * i});
    }
    engine::Transform& marker = runtime.CreateObject("Marker").GetTransform();
    PathManager::Setup setup{&path, &marker, &marker, &marker, &marker, &marker, &marker};
    runtime.CreateObject("PathManager").AddComponent<PathManager>(setup).Initialize();
    EnemyMovement::LosePointDistance = PathManager::Path().Length();

    EnemySettings settings;
    settings.horizontalOffsetRange = 0.2f;
    settings.directionThreshold = 0.2f;
    settings.directionPointOffset = 0.35f;
    settings.hitCooldown = 0.12f;
    settings.copDeflectingChance = 0.35f;
    settings.fatSpeedBuff = 2.0f;
    settings.fatSpeedDuration = 1.5f;
    settings.fatSpeedCooldown = 4.0f;
    Powerups::PowerupSettings powerups;
    powerups.poisonDuration = 3.0f;
    powerups.poisonRate = 0.5f;
    powerups.poisonMultiplier = 0.2f;
    powerups.freezeDuration = 2.0f;
    powerups.freezeAnimationRate = 0.4f;
    powerups.freezeMultiplier = 0.5f;
    powerups.areaRange = 1.2f;
    powerups.damageMultiplier = 0.5f;
    powerups.areaDamageFilter.layerMask = 1u << settings.detectLayer;
    BalanceSettings balance;
    balance.startEnemyCountTo = balance.chaosEnemyCountTo = static_cast<int>(state.range(0)) - 10;
    balance.chaosFullAtWave = 20;
    SoundLibrary sounds;
    std::shared_ptr<const EnemyVisuals> visuals;
    if (state.range(1) != 0) {
        auto loaded = EnemyVisuals::Load(TIERFALL_CONTENT_DIR, GameSprites());
        if (!loaded.Ok()) {
            state.SkipWithError(loaded.Error().c_str());
            return;
        }
        visuals = loaded.Value();
    }
    auto look = std::make_shared<EnemySetup>();
    look->defaultSkinName = "basic_green";
    EnemyStats basic{1e9, 5.0, 0.6f, BossType::None, look};
    EnemyStats fat{1e9, 20.0, 0.4f, BossType::Fat, look};
    EnemyStats cop{1e9, 20.0, 0.4f, BossType::Cop, look};
    const EnemyStats* kinds[] = {&basic, &basic, &fat, &cop};

    auto& manager = runtime.CreateObject("EnemyManager")
                        .AddComponent<EnemyManager>(
                            settings, balance, powerups, sounds,
                            [&settings, &visuals](engine::SceneObject& parent) -> EnemyController& {
                                EnemyController& enemy =
                                    EnemyController::CreateFromTemplate(parent, settings);
                                if (visuals != nullptr) {
                                    visuals->Dress(enemy);
                                }
                                return enemy;
                            });
    manager.Initialize();
    const int size = manager.PoolSize();
    for (int i = 0; i < size; ++i) {
        manager.SpawnEnemy(*kinds[i % 4], 0.3f * static_cast<float>(i), 5);
    }

    const PowerupType effects[] = {PowerupType::Poison, PowerupType::Freeze,
                                   PowerupType::AreaDamage, PowerupType::None};
    int bullet = 0;
    int frame = 0;
    for (auto _ : state) {
        EnemyController& target = *manager.Enemies()[static_cast<size_t>(frame % size)];
        if (target.CanTakeDamage()) {
            target.ExpectBullet(&bullet, 10.0);
            target.Hit(&bullet, 10.0, effects[frame % 4]);
        }
        // Enemies that walked off the road come back at its start.
        if (manager.IdleCount() > 0) {
            manager.SpawnEnemy(*kinds[frame % 4], 0.0f, 5);
        }
        runtime.Step(1.0f / 60.0f);
        ++frame;
    }
    state.counters["enemies"] = static_cast<double>(size - manager.IdleCount());
}
BENCHMARK(BM_FrameWithFullEnemyPool)->ArgsProduct({{40, 120}, {0, 1}});

}  // namespace
