// A small tower game for tests, on top of the enemy fixture's runtime, straight path and enemy
// pool: tower settings with round numbers, enemies placed at path distances with their own
// speeds, and a bare range (an object with a range trigger and its detector) to watch what a
// tower at some point would see. The path runs up the y axis, so an enemy at distance d stands
// at (0, d).
#pragma once

#include <deque>
#include <vector>

#include "EnemyFixture.h"
#include "Tower/RangeDetector.h"
#include "Tower/TowerSettings.h"
#include "engine/physics/CircleCollider2D.h"

struct TowerFixture : EnemyFixture {
    TowerSettings towerSettings = TestTowerSettings();
    // Stats of the placed enemies; a deque, so the enemies' pointers to them stay good.
    std::deque<EnemyStats> walkerStats;

    static TowerSettings TestTowerSettings() {
        TowerSettings s;
        s.aimAcceleration = 0.5f;
        s.aimMaxSpeed = 4.0f;
        s.aimEasing = engine::Ease::Linear;
        s.offsetOnGround = {0.0f, 0.25f, 0.0f};
        s.offsetOnPanel = {0.0f, 0.125f, 0.0f};
        s.offsetOnDrag = {0.0f, 0.5f, 0.0f};
        s.groundLayer = 0;
        s.panelLayer = 1;
        s.dragLayer = 2;
        s.mergeTolerance = 0.25f;
        s.snapSwapTolerance = 0.5f;
        s.trashTolerance = 0.5f;
        s.mergeOffset = 0.5f;
        s.mergeDuration = 0.25f;
        s.barrelDuration = 0.125f;
        s.bodyDuration = 0.125f;
        s.maxRectSize = {200.0f, 200.0f};
        s.textOffsets = {{0.0f, -0.1f}};
        return s;
    }

    TowerFixture() { Start(); }

    // A basic enemy standing (or walking at `speed`) from `distance` along the path.
    EnemyController& Walker(float distance, float speed = 0.0f) {
        walkerStats.emplace_back(100.0, 5.0, speed, BossType::None, setup);
        return Spawn(walkerStats.back(), distance);
    }

    // An object at `at` with a range trigger of `radius` that sees enemies' detection layer.
    RangeDetector& Range(engine::Vector2 at, float radius) {
        engine::SceneObject& object = runtime.CreateObject("Range");
        object.GetTransform().SetPosition(at);
        auto& trigger = object.AddComponent<engine::CircleCollider2D>(radius);
        auto& detector = object.AddComponent<RangeDetector>(trigger, settings.detectLayer);
        detector.Initialize();
        return detector;
    }

    // Every target a detector names, in order.
    struct TargetLog {
        std::vector<EnemyController*> named;
        engine::ScopedConnection connection;

        explicit TargetLog(RangeDetector& detector)
            : connection(detector.OnTargetListUpdated.Subscribe(
                  [this](EnemyController* target) { named.push_back(target); })) {}
        EnemyController* Last() const { return named.empty() ? nullptr : named.back(); }
    };
};
