// The game scene at full load, for the frame benchmark and the allocation check: the real scene
// (GameScene) with every pooled enemy walking with poison, freeze and area hits running and health
// bars moving, and coins raining on the HUD from kills. With towers, every slot of the board is
// open and holds a tower (four barrels on the playfield, shooting), and the bullet pool is kept
// full: all 100 bullets in flight. Build() once, then Frame(n) for each frame.
#pragma once

#include <string>
#include <vector>

#include "GameScene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/Bullet/BulletLibrary.h"
#include "game/Bullet/BulletManager.h"
#include "game/Coins/MoneyManager.h"
#include "game/Enemy/EnemyController.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerShooting.h"

class FullGameLoad {
public:
    static constexpr float kFrame = GameScene::kFrame;

    // An empty string when the scene is up, else what went wrong.
    // `poolScale` multiplies the pools of enemies, bullets and coins (see GameScene::Build).
    // With `withPowerups` (and towers) every playfield tower stands on a powerup, Poison,
    // Freeze and AreaDamage in turn, so its bullets carry it.
    std::string Build(bool withTowers = false, int poolScale = 1, bool withPowerups = false) {
        std::vector<GameScene::SavedTower> towers;
        std::vector<GameScene::SavedPowerup> powerups;
        for (int slot = kPanelSlots; withTowers && withPowerups && slot < kSlots; ++slot) {
            powerups.push_back({1 + slot % 3, slot});
        }
        // 5 panel and 12 ground slots, each with a tower of tiers 5 to 8: the looks with the most
        // barrels, which the wave's toughest enemies keep shooting.
        for (int slot = 0; withTowers && slot < kSlots; ++slot) {
            towers.push_back({5 + slot % 4, slot});
        }
        if (std::string error = scene_.Build(towers, withTowers, poolScale, powerups);
            !error.empty()) {
            return error;
        }
        money_ = Coins::MoneyManager::Instance();
        bullets_ = BulletManager::Instance();
        bulletKind_ = scene_.Content().bullets.Find(kBulletKind);
        if (money_ == nullptr || bullets_ == nullptr || bulletKind_ == nullptr) {
            return "the game scene has no money manager, bullet pool or bullet kind";
        }
        // Tough enough that hits only wear them down; the kills below are deliberate.
        walker_ = scene_.Walker(1e7);
        scene_.CrowdTheRoad(walker_, 5);
        fillBullets_ = withTowers;
        return {};
    }

    void Frame(int n) {
        using Powerups::PowerupType;
        static constexpr PowerupType kEffects[] = {PowerupType::Poison, PowerupType::Freeze,
                                                   PowerupType::AreaDamage, PowerupType::None};
        EnemyManager& enemies = scene_.Enemies();
        const auto& all = enemies.Enemies();
        EnemyController& target = *all[static_cast<size_t>(n) % all.size()];
        if (target.CanTakeDamage()) {
            target.ExpectBullet(&bullet_, 10.0);
            target.Hit(&bullet_, 10.0, kEffects[n % 4]);
        }
        // Now and then a kill: its coins fly to the HUD and a new enemy takes its place.
        if (n % 10 == 0 && target.CanTakeDamage()) {
            target.Hit(2e7, PowerupType::None, false, true);
        }
        if (enemies.IdleCount() > 0) {
            enemies.SpawnEnemy(walker_, scene_.DistanceOnTheRoad(n), 5);
        }
        // The towers fire what their rhythm allows; the rest of the pool flies too, from the
        // towers at the enemies ahead.
        if (fillBullets_) {
            const auto& towers = scene_.Towers().ActiveTowers();
            for (int i = 0; i < 4 * bullets_->PoolSize() && bullets_->IdleCount() > 0; ++i) {
                const TowerController& tower = *towers[static_cast<size_t>(i) % towers.size()];
                EnemyController& enemy = *all[static_cast<size_t>(n + i) % all.size()];
                if (!enemy.CanTakeDamage()) {
                    continue;
                }
                bullets_->SpawnBullet(*bulletKind_, tower.GetTransform().Position().XY(), {1, 1},
                                      enemy, tower.Shooting().Powerup(), 1.0);
            }
        }
        inFlight_ = bullets_->PoolSize() - bullets_->IdleCount();
        scene_.Runtime().Step(kFrame);
    }

    // Bullets in flight as the last frame began.
    int BulletsInFlight() const { return inFlight_; }
    BulletManager* Bullets() const { return bullets_; }
    engine::Runtime& Runtime() { return scene_.Runtime(); }
    TowerManager* Towers() const { return &scene_.Towers(); }
    EnemyManager& Enemies() const { return scene_.Enemies(); }
    Coins::MoneyManager& Money() const { return *money_; }

private:
    static constexpr int kSlots = 17;
    static constexpr int kPanelSlots = 5;
    static constexpr const char* kBulletKind = "Cannonball";

    GameScene scene_;
    Coins::MoneyManager* money_ = nullptr;
    BulletManager* bullets_ = nullptr;
    const BulletSetup* bulletKind_ = nullptr;
    EnemyStats walker_;
    bool fillBullets_ = false;
    int inFlight_ = 0;
    int bullet_ = 0;
};
