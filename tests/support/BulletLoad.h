// A full pool of bullets in play, for the bullet benchmark and the allocation check: enemies
// walking a winding road, the 100 bullets of the pool kept in flight at them (each one counted
// on its enemy when fired, as a tower does), hits with every powerup, and now and then a kill
// whose bullets lose their enemy and an enemy lent out for a new life. Build() once, then
// Frame(n) for each frame.
#pragma once

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Bullet/BulletController.h"
#include "game/Bullet/BulletManager.h"
#include "game/Bullet/BulletSetup.h"
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyManager.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Enemy/EnemySettings.h"
#include "game/Enemy/EnemyStats.h"
#include "game/Powerups/PowerupSettings.h"
#include "game/Systems/BalanceSettings.h"
#include "game/Systems/PathManager.h"

class BulletLoad {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kEnemies = 40;

    BulletLoad() {
        engine::SceneObject& path = runtime_.CreateObject("Path");
        for (int i = 0; i <= 12; ++i) {
            const float x = (i % 2 == 0) ? -3.0f : 3.0f;
            runtime_.CreateObject("Point", &path).GetTransform().SetPosition({x, 2.0f * i});
        }
        engine::Transform& marker = runtime_.CreateObject("Marker").GetTransform();
        PathManager::Setup setup{&path, &marker, &marker, &marker, &marker, &marker, &marker};
        runtime_.CreateObject("PathManager").AddComponent<PathManager>(setup).Initialize();
        EnemyMovement::LosePointDistance = PathManager::Path().Length();

        settings_.directionThreshold = 0.2f;
        settings_.hitCooldown = 0.12f;
        powerups_.poisonDuration = 3.0f;
        powerups_.poisonRate = 0.5f;
        powerups_.poisonMultiplier = 0.2f;
        powerups_.freezeDuration = 2.0f;
        powerups_.freezeAnimationRate = 0.4f;
        powerups_.freezeMultiplier = 0.5f;
        powerups_.areaRange = 1.2f;
        powerups_.damageMultiplier = 0.5f;
        powerups_.areaDamageFilter.layerMask = 1u << settings_.detectLayer;
        balance_.startEnemyCountTo = balance_.chaosEnemyCountTo = kEnemies - 10;
        balance_.chaosFullAtWave = 20;
        look_->defaultSkinName = "basic_green";
        walker_ = EnemyStats{1e9, 5.0, 0.6f, BossType::None, look_};
        // Two kinds whose picture names differ in length, as the game's do.
        const char* names[] = {"towers/bullet_slug", "towers/bullet_cannonball"};
        for (int i = 0; i < 2; ++i) {
            engine::Sprite sprite;
            sprite.name = names[i];
            sprite.pixelSize = {24.0f, 24.0f};
            sprites_.Add(sprite);
            kinds_[i].name = names[i];
            kinds_[i].sprite = names[i];
            kinds_[i].speed = 6.0f + 2.0f * static_cast<float>(i);
        }
    }

    void Build() {
        enemies_ = &runtime_.CreateObject("EnemyManager")
                        .AddComponent<EnemyManager>(
                            settings_, balance_, powerups_, sounds_,
                            [this](engine::SceneObject& parent) -> EnemyController& {
                                return EnemyController::CreateFromTemplate(parent, settings_);
                            });
        enemies_->Initialize();
        for (int i = 0; i < enemies_->PoolSize(); ++i) {
            enemies_->SpawnEnemy(walker_, 0.5f * static_cast<float>(i), 5);
        }
        engine::SceneObject& object = runtime_.CreateObject("BulletManager");
        engine::SceneObject& parent = runtime_.CreateObject("Bullets");
        bullets_ = &object.AddComponent<BulletManager>(
            [this](engine::SceneObject& bulletParent) -> BulletController& {
                return BulletController::CreateFromTemplate(bulletParent, sprites_);
            },
            parent);
        bullets_->Initialize();
    }

    void Frame(int n) {
        const Powerups::PowerupType powerups[] = {
            Powerups::PowerupType::None, Powerups::PowerupType::Poison,
            Powerups::PowerupType::Freeze, Powerups::PowerupType::AreaDamage};
        // Towers stand on both sides of the road; every free bullet leaves at once.
        for (int shot = 0; bullets_->IdleCount() > 0; ++shot) {
            EnemyController& target = *enemies_->Enemies()[static_cast<size_t>(next_++ % kEnemies)];
            if (!target.CanTakeDamage()) {
                continue;
            }
            const engine::Vector2 from{(shot % 2 == 0) ? -4.5f : 4.5f, 2.0f * (shot % 12)};
            BulletController* bullet = bullets_->SpawnBullet(kinds_[shot % 2], from, {1.0f, 1.0f},
                                                             target, powerups[shot % 4], 1.0);
            target.ExpectBullet(bullet, 1.0);
        }
        // A kill and a new life now and then: bullets at the old life lose their enemy.
        if (n % 30 == 0) {
            EnemyController& victim = *enemies_->Enemies()[static_cast<size_t>(n / 30 % kEnemies)];
            victim.Hit(2e9, Powerups::PowerupType::None, false, false);
            enemies_->SpawnEnemy(walker_, 1.0f, 5);
        }
        runtime_.Step(kFrame);
    }

    BulletManager& Bullets() const { return *bullets_; }
    EnemyManager& Enemies() const { return *enemies_; }

private:
    engine::Runtime runtime_{{.echoLog = false}};
    EnemySettings settings_;
    Powerups::PowerupSettings powerups_;
    BalanceSettings balance_;
    SoundLibrary sounds_;
    std::shared_ptr<EnemySetup> look_ = std::make_shared<EnemySetup>();
    EnemyStats walker_;
    engine::SpriteCatalog sprites_;
    BulletSetup kinds_[2];
    EnemyManager* enemies_ = nullptr;
    BulletManager* bullets_ = nullptr;
    int next_ = 0;
};
