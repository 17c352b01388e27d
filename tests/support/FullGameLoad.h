// The game scene at full load, for the frame benchmark and the allocation check: the real content
// and scene with the game's art, the wave loop switched off so the load holds steady, every
// pooled enemy walking with poison, freeze and area hits running and health bars moving, and
// coins raining on the HUD from kills. With towers, every slot of the board is open and holds a
// tower (four barrels on the playfield, shooting), and the bullet pool is kept full: all 100
// bullets in flight. Build() once, then Frame(n) for each frame.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "Bullets/BulletLibrary.h"
#include "Bullets/BulletManager.h"
#include "Coins/MoneyManager.h"
#include "Enemy/EnemyController.h"
#include "Enemy/EnemyManager.h"
#include "Systems/GameContent.h"
#include "Systems/PathManager.h"
#include "Systems/SceneBuilder.h"
#include "Tower/TowerController.h"
#include "Tower/TowerManager.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PreferenceStore.h"

class FullGameLoad {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // An empty string when the scene is up, else what went wrong.
    std::string Build(bool withTowers = false) {
        auto loaded = GameContent::Load(TIERFALL_CONTENT_DIR);
        if (!loaded.Ok()) {
            return loaded.Error();
        }
        content_ = std::make_unique<GameContent>(loaded.Value());
        content_->waveManager.enable = false;
        if (withTowers) {
            SaveATowerOnEverySlot();
        }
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
        towers_ = TowerManager::Instance();
        bullets_ = BulletManager::Instance();
        if (withTowers && (towers_ == nullptr || bullets_ == nullptr ||
                           static_cast<int>(towers_->ActiveTowers().size()) != kSlots)) {
            return "the saved towers did not all come back";
        }
        fillBullets_ = withTowers;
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
        // The towers fire what their rhythm allows; the rest of the pool flies too, from the
        // towers at the enemies ahead.
        if (fillBullets_) {
            const auto& towers = towers_->ActiveTowers();
            for (int i = 0; i < 4 * BulletManager::kPoolSize && bullets_->IdleCount() > 0; ++i) {
                const TowerController& tower = *towers[static_cast<size_t>(i) % towers.size()];
                EnemyController& enemy = *all[static_cast<size_t>(n + i) % all.size()];
                if (!enemy.CanTakeDamage()) {
                    continue;
                }
                bullets_->SpawnBullet(*bulletKind_, tower.GetTransform().Position().XY(), {1, 1},
                                      enemy, PowerupType::None, 1.0);
            }
        }
        inFlight_ = bullets_ != nullptr ? BulletManager::kPoolSize - bullets_->IdleCount() : 0;
        runtime_.Step(kFrame);
    }

    // Bullets in flight as the last frame began.
    int BulletsInFlight() const { return inFlight_; }
    BulletManager* Bullets() const { return bullets_; }
    TowerManager* Towers() const { return towers_; }

    engine::Runtime& Runtime() { return runtime_; }
    EnemyManager& Enemies() const { return *enemies_; }
    Coins::MoneyManager& Money() const { return *money_; }

private:
    // 5 panel and 12 ground slots.
    static constexpr int kSlots = 17;

    // Every slot open (the plots bought) and holding a tower: tiers 5 to 8, the looks with the
    // most barrels, which the wave's toughest enemies keep shooting.
    void SaveATowerOnEverySlot() {
        content_->slotSettings.unlockAllSlots = true;
        content_->loadManager.resetDataOnNewBuild = false;
        engine::PreferenceStore& prefs = runtime_.Prefs();
        prefs.SetInt("TowerCount", kSlots);
        for (int i = 0; i < kSlots; ++i) {
            prefs.SetInt("TowerTier" + std::to_string(i), 5 + i % 4);
            prefs.SetInt("TowerSlot" + std::to_string(i), i);
        }
        bulletKind_ = content_->bullets.Find(kBulletKind);
    }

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
    TowerManager* towers_ = nullptr;
    BulletManager* bullets_ = nullptr;
    bool fillBullets_ = false;
    int inFlight_ = 0;
    static constexpr const char* kBulletKind = "Cannonball";
    const BulletSetup* bulletKind_ = nullptr;
};
