// The game scene at full load, for the frame benchmark and the allocation check: the real content
// and scene with the game's art, the wave loop switched off so the load holds steady, every
// pooled enemy walking with poison, freeze and area hits running and health bars moving, and
// coins raining on the HUD from kills. Build() once, then Frame(n) for each frame.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "Coins/MoneyManager.h"
#include "Enemy/EnemyController.h"
#include "Enemy/EnemyManager.h"
#include "Systems/GameContent.h"
#include "Systems/PathManager.h"
#include "Systems/SceneBuilder.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"

class FullGameLoad {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // An empty string when the scene is up, else what went wrong.
    std::string Build() {
        auto loaded = GameContent::Load(TIERFALL_CONTENT_DIR);
        if (!loaded.Ok()) {
            return loaded.Error();
        }
        content_ = std::make_unique<GameContent>(loaded.Value());
        content_->waveManager.enable = false;
        std::string error;
        sprites_.LoadFolder(std::string(TIERFALL_CONTENT_DIR) + "/sprites", &error);
        if (!error.empty()) {
            return error;
        }
        SceneBuilder(runtime_, *content_, sprites_).BuildGameScene();
        runtime_.Step(kFrame);
        enemies_ = EnemyManager::Instance();
        money_ = Coins::MoneyManager::Instance();
        if (enemies_ == nullptr || money_ == nullptr) {
            return "the game scene has no enemy or money manager";
        }
        // Tough enough that hits only wear them down; the kills below are deliberate.
        walker_ = content_->balance.basicEnemyStats;
        walker_.health = 1e7;
        for (int i = 0; i < enemies_->PoolSize(); ++i) {
            Spawn(i);
        }
        return {};
    }

    void Frame(int n) {
        using Powerups::PowerupType;
        static constexpr PowerupType kEffects[] = {PowerupType::Poison, PowerupType::Freeze,
                                                   PowerupType::AreaDamage, PowerupType::None};
        const auto& all = enemies_->Enemies();
        EnemyController& target = *all[static_cast<size_t>(n) % all.size()];
        if (target.CanTakeDamage()) {
            target.ExpectBullet(&bullet_, 10.0);
            target.Hit(&bullet_, 10.0, kEffects[n % 4]);
        }
        // Now and then a kill: its coins fly to the HUD and a new enemy takes its place.
        if (n % 10 == 0 && target.CanTakeDamage()) {
            target.Hit(2e7, PowerupType::None, false, true);
        }
        if (enemies_->IdleCount() > 0) {
            Spawn(n);
        }
        runtime_.Step(kFrame);
    }

    engine::Runtime& Runtime() { return runtime_; }
    EnemyManager& Enemies() const { return *enemies_; }
    Coins::MoneyManager& Money() const { return *money_; }

private:
    void Spawn(int i) {
        // Spread along the road as a crowded wave is, not stacked in one spot.
        const int pool = enemies_->PoolSize();
        const float length = PathManager::Path().Length();
        const float distance = PathManager::SpawnDistance() + 0.9f * length *
                                                                  static_cast<float>(i % pool) /
                                                                  static_cast<float>(pool);
        enemies_->SpawnEnemy(walker_, distance, 5);
    }

    engine::Runtime runtime_{{.echoLog = false}};
    std::unique_ptr<GameContent> content_;
    engine::SpriteCatalog sprites_;
    EnemyManager* enemies_ = nullptr;
    Coins::MoneyManager* money_ = nullptr;
    EnemyStats walker_;
    int bullet_ = 0;
};
