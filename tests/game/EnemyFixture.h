// A small game of enemies for tests: a runtime, a straight path up the screen, enemy and powerup
// settings with round numbers and no sounds, a balance whose pool holds `poolSize` enemies, the
// live stats of a basic enemy and of the Fat and the Cop, and an EnemyManager over the enemy
// template. Tests change the settings before Start().
#pragma once

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyEffector.h"
#include "game/Enemy/EnemyHealth.h"
#include "game/Enemy/EnemyManager.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Enemy/EnemySettings.h"
#include "game/Enemy/EnemyStats.h"
#include "game/Enemy/EnemyVariation.h"
#include "game/Powerups/PowerupSettings.h"
#include "game/Systems/BalanceSettings.h"
#include "game/Systems/PathManager.h"

struct EnemyFixture {
    // A power of two, so that timers step exactly.
    static constexpr float kFrame = 1.0f / 8.0f;
    static constexpr float kPathLength = 40.0f;

    engine::Runtime runtime{{.echoLog = false}};
    EnemySettings settings = TestSettings();
    Powerups::PowerupSettings powerups = TestPowerups();
    BalanceSettings balance = PoolOf(6);
    SoundLibrary sounds;
    std::shared_ptr<EnemySetup> setup = std::make_shared<EnemySetup>();
    EnemyStats basic{100.0, 5.0, 0.5f, BossType::None, setup};
    EnemyStats fat{100.0, 20.0, 0.5f, BossType::Fat, setup};
    EnemyStats cop{100.0, 20.0, 0.5f, BossType::Cop, setup};
    EnemyVariation look;
    EnemyManager* manager = nullptr;

    // No offsets, so every enemy walks the centre line at its stats' speed.
    static EnemySettings TestSettings() {
        EnemySettings s;
        s.horizontalOffsetRange = 0.0f;
        s.directionThreshold = 0.2f;
        s.hitpointDistanceOffset = 0.0f;
        s.hitCooldown = 0.25f;
        s.copDeflectingChance = 0.0f;
        s.fatSpeedBuff = 2.0f;
        s.fatSpeedDuration = 1.0f;
        s.fatSpeedCooldown = 2.0f;
        s.detectRadius = 0.5f;
        s.detectLayer = 10;
        return s;
    }
    static Powerups::PowerupSettings TestPowerups() {
        Powerups::PowerupSettings p;
        p.poisonDuration = 3.0f;
        p.poisonRate = 1.0f;
        p.poisonMultiplier = 0.5f;
        p.freezeDuration = 2.0f;
        p.freezeAnimationRate = 0.5f;
        p.freezeMultiplier = 0.5f;
        p.areaRange = 1.5f;
        p.damageMultiplier = 0.5f;
        p.areaDamageFilter.layerMask = 1u << 10;
        return p;
    }
    // The pool is the largest wave count plus 10.
    static BalanceSettings PoolOf(int size) {
        BalanceSettings b;
        b.startEnemyCountTo = size - 10;
        b.chaosEnemyCountTo = size - 10;
        b.chaosFullAtWave = 10;
        return b;
    }

    EnemyFixture() {
        look.skinName = "basic_green";
        look.SetStats(&basic);
        setup->defaultSkinName = "boss_skin";
        engine::SceneObject& path = runtime.CreateObject("Path");
        for (engine::Vector2 point : {engine::Vector2{0.0f, 0.0f}, {0.0f, kPathLength}}) {
            runtime.CreateObject("Point", &path).GetTransform().SetPosition(point);
        }
        engine::Transform& marker = runtime.CreateObject("Marker").GetTransform();
        PathManager::Setup pathSetup{&path, &marker, &marker, &marker, &marker, &marker, &marker};
        runtime.CreateObject("PathManager").AddComponent<PathManager>(pathSetup).Initialize();
        EnemyMovement::LosePointDistance = kPathLength;
    }

    // Builds and initializes the manager, as the boot order does.
    EnemyManager& Start() {
        manager = &runtime.CreateObject("EnemyManager")
                       .AddComponent<EnemyManager>(
                           settings, balance, powerups, sounds,
                           [this](engine::SceneObject& parent) -> EnemyController& {
                               return EnemyController::CreateFromTemplate(parent, settings);
                           });
        manager->Initialize();
        return *manager;
    }

    EnemyController& Spawn(const EnemyStats& stats, float distance = 1.0f) {
        return *manager->SpawnEnemy(stats, distance, 1);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime.Step(kFrame);
        }
    }

    // What a tower's range would see around a point: the detection colliders there.
    int DetectedAround(engine::Vector2 point) {
        std::vector<engine::Collider2D*> found;
        engine::ContactFilter filter{.layerMask = 1u << settings.detectLayer};
        return runtime.Physics().OverlapCircle(point, 0.1f, filter, found);
    }
};
