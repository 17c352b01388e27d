// A game scene built from the shipped content for wave loop tests, with the designers' numbers
// tuned per test (counts, delays, speeds) and the saved wave counters given up front. Enemies
// are the pool's real enemies; a test kills them with a hit that covers any health.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/storage/MemoryStore.h"
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SceneBuilder.h"
#include "game/Systems/WaveManager.h"
#include "tests/support/PastOnboarding.h"

class WaveGame {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Saved values of the store before the game starts.
    struct Saved {
        std::map<std::string, int> ints;
        std::map<std::string, std::string> texts;
    };

    static GameContent LoadContent() {
        auto loaded = GameContent::Load(TIERFALL_CONTENT_DIR);
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        GameContent content = std::move(loaded.Value());
        // Quick, steady waves: a fixed count, no waits between the loop's steps and spawns one
        // frame apart, enemies that barely move unless a test wants them to arrive.
        content.loadManager.resetDataOnNewBuild = false;
        content.waveManager.showWaveScreens = false;
        content.timing.skipDelays = true;
        content.timing.spawnDelayDefaultMin = content.timing.spawnDelayDefaultMax = 0.0f;
        content.timing.spawnDelayChaosMin = content.timing.spawnDelayChaosMax = 0.0f;
        content.balance.startEnemyCountFrom = content.balance.startEnemyCountTo = 4;
        content.balance.chaosEnemyCountFrom = content.balance.chaosEnemyCountTo = 4;
        content.balance.chaosFullAtWave = 1000;
        SetSpeeds(content, 0.01f);
        return content;
    }

    static void SetSpeeds(GameContent& content, float speed) {
        BalanceSettings& balance = content.balance;
        balance.basicEnemyStats.speed = balance.smallEnemyStats.speed = speed;
        balance.hazmatCloneStats.speed = speed;
        for (EnemyStats& boss : balance.bossList) {
            boss.speed = speed;
        }
        content.enemySettings.offsetRangeDefault = content.enemySettings.offsetRangeChaos = {0, 0};
    }

    explicit WaveGame(GameContent content, const Saved& saved = {}) : content_(std::move(content)) {
        auto store = std::make_unique<engine::MemoryStore>();
        for (const auto& [key, value] : saved.ints) {
            store->SetInt(key, value);
        }
        for (const auto& [key, value] : saved.texts) {
            store->SetString(key, value);
        }
        runtime_ = std::make_unique<engine::Runtime>(
            engine::RuntimeOptions{.echoLog = false, .store = std::move(store)});
        PastOnboarding::Mark(runtime_->Prefs());
        SceneBuilder(*runtime_, content_, sprites_).BuildGameScene();
    }

    engine::Runtime& Runtime() { return *runtime_; }
    const GameContent& Content() const { return content_; }
    WaveManager& Waves() { return *WaveManager::Instance(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            runtime_->Step(kFrame);
        }
    }
    // Steps until `done` holds or `maxFrames` ran out; returns whether it held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 60 * 60) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            runtime_->Step(kFrame);
        }
        return done();
    }
    bool StepUntilSpawned(int count) {
        return StepUntil([&] { return Waves().GetCounts().enemiesSpawned >= count; });
    }

    static void Kill(EnemyController& enemy) {
        enemy.Hit(1e300, Powerups::PowerupType::None, false, false);
    }
    // Kills every enemy of the wave that is on the path now.
    void KillAll() {
        std::vector<EnemyController*> alive = Waves().SpawnedEnemies();
        for (EnemyController* enemy : alive) {
            Kill(*enemy);
        }
    }

private:
    GameContent content_;
    engine::SpriteCatalog sprites_;
    std::unique_ptr<engine::Runtime> runtime_;
};
