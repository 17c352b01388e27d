// The real game scene for benchmarks and frame checks: the designers' content and the game's art,
// the wave loop switched off so the caller decides what walks, and towers restored from the store
// as given, as a saved game brings them back. Build() once, then step Runtime().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PastOnboarding.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/storage/PreferenceStore.h"
#include "game/Enemy/EnemyManager.h"
#include "game/Enemy/EnemyStats.h"
#include "game/Powerups/PowerupManager.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SceneBuilder.h"
#include "game/Systems/PathManager.h"
#include "game/Tower/TowerManager.h"
#include "tests/support/ShippedContent.h"

class GameScene {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    struct SavedTower {
        int tier = 1;
        int slot = 0;
    };

    // An empty string when the scene is up, else what went wrong. With `openEverySlot` every plot
    // of the board is open, as if all were bought; `poolScale` multiplies the content's pools of
    // enemies, bullets and coins (the enemy pool is sized from the largest wave, so the largest
    // wave grows to match).
    // `powerups` are saved as (type value, slot ID) entries, the unlock list made as long.
    struct SavedPowerup {
        int type = 1;
        int slot = 0;
    };
    std::string Build(const std::vector<SavedTower>& towers = {}, bool openEverySlot = false,
                      int poolScale = 1, const std::vector<SavedPowerup>& powerups = {}) {
        if (std::string error = shipped_.Load(); !error.empty()) {
            return error;
        }
        GameContent& content = shipped_.Content();
        content.waveManager.enable = false;
        content.loadManager.resetDataOnNewBuild = false;
        content.slotSettings.unlockAllSlots = openEverySlot;
        if (poolScale > 1) {
            content.balance.chaosEnemyCountTo +=
                (poolScale - 1) * content.balance.GetEnemyPoolCount();
            content.bullets.SetPoolSize(poolScale * content.bullets.PoolSize());
            content.money.poolSize *= poolScale;
        }
        engine::PreferenceStore& prefs = runtime_.Prefs();
        prefs.SetInt(TowerManager::CountKey, static_cast<int>(towers.size()));
        for (size_t i = 0; i < towers.size(); ++i) {
            prefs.SetInt(TowerManager::TierKey(i), towers[i].tier);
            prefs.SetInt(TowerManager::SlotKey(i), towers[i].slot);
        }
        if (!powerups.empty()) {
            content.powerupBalance.powerupList.assign(powerups.size(),
                                                      {1000, Powerups::PowerupType::Poison});
        }
        prefs.SetInt(Powerups::PowerupManager::CountKey, static_cast<int>(powerups.size()));
        for (size_t i = 0; i < powerups.size(); ++i) {
            prefs.SetInt(Powerups::PowerupManager::TypeKey(i), powerups[i].type);
            prefs.SetInt(Powerups::PowerupManager::SlotKey(i), powerups[i].slot);
        }
        PastOnboarding::Mark(runtime_.Prefs());
        SceneBuilder(runtime_, shipped_.Content(), shipped_.Sprites()).BuildGameScene();
        runtime_.Step(kFrame);
        enemies_ = EnemyManager::Instance();
        towers_ = TowerManager::Instance();
        if (enemies_ == nullptr || towers_ == nullptr) {
            return "the game scene has no enemy pool or tower roster";
        }
        if (towers_->ActiveTowers().size() != towers.size()) {
            return "the saved towers did not all come back";
        }
        return {};
    }

    // A basic walker of the designers' stats with the given health.
    EnemyStats Walker(double health) const {
        EnemyStats walker = shipped_.Content().balance.basicEnemyStats;
        walker.health = health;
        return walker;
    }
    // Every pooled enemy on the road, spread along it as a crowded wave is.
    void CrowdTheRoad(const EnemyStats& walker, int wave) {
        for (int i = 0; i < enemies_->PoolSize(); ++i) {
            enemies_->SpawnEnemy(walker, DistanceOnTheRoad(i), wave);
        }
    }
    // The place of the i-th of a crowd of a full pool.
    float DistanceOnTheRoad(int i) const {
        const int pool = enemies_->PoolSize();
        return PathManager::SpawnDistance() + 0.9f * PathManager::Path().Length() *
                                                  static_cast<float>(i % pool) /
                                                  static_cast<float>(pool);
    }

    engine::Runtime& Runtime() { return runtime_; }
    const GameContent& Content() const { return shipped_.Content(); }
    EnemyManager& Enemies() const { return *enemies_; }
    TowerManager& Towers() const { return *towers_; }

private:
    engine::Runtime runtime_{{.echoLog = false}};
    ShippedContent shipped_;
    EnemyManager* enemies_ = nullptr;
    TowerManager* towers_ = nullptr;
};
