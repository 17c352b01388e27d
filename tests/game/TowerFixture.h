// A small tower game for tests, on top of the enemy fixture's runtime, straight path and enemy
// pool: tower settings and a balance with round numbers, enemies placed at path distances with
// their own speeds, a bare range (an object with a range trigger and its detector) to watch what
// a tower at some point would see, and a board of two panel slots and three ground slots with a
// TowerManager over the game's tower template with three looks (one, two and three barrels). The
// path runs up the y axis, so an enemy at distance d stands at (0, d); ground slot 0 stands beside
// it at (1, 5). Tests change the settings, balance, saved keys or slot starts before StartTowers().
#pragma once

#include <deque>
#include <vector>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "EnemyFixture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/Bullet/BulletSetup.h"
#include "game/Coins/CoinController.h"
#include "game/Coins/MoneyManager.h"
#include "game/Coins/MoneySettings.h"
#include "game/Slot/SlotAnimator.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Slot/SlotSettings.h"
#include "game/Systems/Dragging/DragSettings.h"
#include "game/Systems/InputManager.h"
#include "game/Tower/RangeDetector.h"
#include "game/Tower/TowerAiming.h"
#include "game/Tower/TowerAnimator.h"
#include "game/Tower/TowerBuilder.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerDragger.h"
#include "game/Tower/TowerLooks.h"
#include "game/Tower/TowerManager.h"
#include "game/Tower/TowerSettings.h"
#include "game/Tower/TowerSetup.h"
#include "game/Tower/TowerShooting.h"
#include "game/Tower/TowerTierLabel.h"
#include "tests/support/MoneyBuilder.h"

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

    static constexpr engine::Vector2 kGroundSlots[] = {{1.0f, 5.0f}, {1.0f, 20.0f}, {-3.0f, 30.0f}};
    static constexpr engine::Vector2 kPanelSlots[] = {{-1.0f, 10.0f}, {2.0f, -3.0f}};
    static constexpr float kRangeRadius = 2.0f;
    // The touch collider's layer, which drags look for.
    static constexpr int kDragLayer = 8;

    SlotSettings slotSettings = TestSlotSettings();
    DragSettings dragSettings;
    // Panel slots get IDs 0 and 1, ground slots 2, 3 and 4.
    std::vector<SlotState> panelStarts{SlotState::Free, SlotState::Free};
    std::vector<SlotState> groundStarts{SlotState::Free, SlotState::Free, SlotState::Locked};
    BulletSetup bullet{"Pellet", "towers/pellet", nullptr, 8.0f};
    std::vector<TowerSetup> setups = TestSetups(bullet);
    TowerLooks looks = TestLooks();
    // One picture per look, 100 pixels wider per look.
    std::vector<engine::Sprite> pictures{Picture("look1", 100.0f, 100.0f),
                                         Picture("look2", 200.0f, 100.0f),
                                         Picture("look3", 300.0f, 150.0f)};
    bool skipDrops = true;
    bool preloadStats = false;

    SlotManager* slots = nullptr;
    TowerManager* towers = nullptr;
    // A thousand coins to start with.
    Coins::MoneyManager* money = nullptr;
    Coins::MoneySettings moneySettings = [] {
        Coins::MoneySettings s;
        s.poolSize = 1;
        return s;
    }();
    // Empty: coins and towers go undrawn.
    engine::SpriteCatalog noSprites;

    static engine::Sprite Picture(const char* name, float width, float height) {
        engine::Sprite sprite;
        sprite.name = name;
        sprite.pixelSize = {width, height};
        return sprite;
    }
    static SlotSettings TestSlotSettings() {
        SlotSettings s;
        auto clips = engine::AnimatorController::Load(std::filesystem::path(TIERFALL_CONTENT_DIR) /
                                                      "animations" / "Slot.json");
        if (clips.Ok()) {
            s.animations = std::make_shared<const engine::AnimatorController>(clips.Value());
        }
        return s;
    }
    // Three drawn looks of one, two and three barrels.
    static TowerLooks TestLooks() {
        TowerLooks looks;
        looks.looks.resize(3);
        for (size_t i = 0; i < 3; ++i) {
            looks.looks[i].name = "Look " + std::to_string(i + 1);
            looks.looks[i].barrels.resize(i + 1);
        }
        looks.rangeRadius = kRangeRadius;
        looks.touchRadius = 0.5f;
        looks.touchLayer = kDragLayer;
        return looks;
    }
    // Look i has i + 1 barrels sharing the damage, at even phases.
    static std::vector<TowerSetup> TestSetups(const BulletSetup& bullet) {
        std::vector<TowerSetup> looks(3);
        for (int i = 0; i < 3; ++i) {
            for (int b = 0; b <= i; ++b) {
                looks[i].bulletPoints.push_back(
                    {b, &bullet, 1.0f, 1.0 / (i + 1),
                     static_cast<float>(b) / static_cast<float>(i + 1)});
            }
            looks[i].SetID(i);
        }
        return looks;
    }

    TowerFixture() {
        // Tier n deals 10 * 2^(n-1) every max(1 - (n-1)/4, 0.5) seconds; a merge of tier t
        // makes the current tier t + 1 - 2.
        balance.baseDamage = 10.0f;
        balance.damageMultiplier = 2.0f;
        balance.baseTimeLength = 1.0f;
        balance.timeLengthStep = 0.25f;
        balance.minimumTimeLength = 0.5f;
        balance.towerPriceRatio = 3.0f;
        balance.tierStep = 2;
        balance.tierChance.probability = {100.0f};
        Start();
    }

    // The board, the input manager, then the roster, initialized in the boot order; the first
    // frame runs when `firstFrame` is set.
    TowerManager& StartTowers(bool firstFrame = true) {
        runtime.CreateObject("InputManager").AddComponent<InputManager>(nullptr, dragSettings);
        balance.startMoney = 1000.0;
        engine::SceneObject& coinTarget = runtime.CreateObject("Money Icon");
        money = &BuildMoneyManager(runtime, moneySettings, balance, coinTarget, noSprites);
        engine::SceneObject& panel = runtime.CreateObject("Panel Slots");
        engine::SceneObject& ground = runtime.CreateObject("Ground Slots");
        for (size_t i = 0; i < panelStarts.size(); ++i) {
            AddSlot(panel, SlotType::ImageUI, panelStarts[i], kPanelSlots[i]);
        }
        for (size_t i = 0; i < groundStarts.size(); ++i) {
            AddSlot(ground, SlotType::Sprite2D, groundStarts[i], kGroundSlots[i]);
        }
        slots = &runtime.CreateObject("SlotManager")
                     .AddComponent<SlotManager>(ground, panel, balance, slotSettings,
                                                std::vector<int>{}, false);
        slots->Initialize();

        std::vector<const engine::Sprite*> sprites;
        for (const engine::Sprite& picture : pictures) {
            sprites.push_back(&picture);
        }
        engine::SceneObject& parent = runtime.CreateObject("Towers");
        towers = &runtime.CreateObject("TowerManager")
                      .AddComponent<TowerManager>(
                          [this](engine::SceneObject& under, int index) -> TowerController& {
                              return BuildTower(under, index);
                          },
                          parent, setups, sprites, towerSettings, balance, skipDrops, preloadStats);
        towers->Initialize();
        if (firstFrame) {
            runtime.Step(kFrame);
        }
        return *towers;
    }

    SlotController& Slot(int id) { return *slots->GetController(id); }
    static constexpr int Ground(int index) { return 2 + index; }

    // Towers saved as a restart finds them: (tier, slot ID) in list order.
    void SaveTowers(std::initializer_list<std::pair<int, int>> saved) {
        int index = 0;
        for (auto [tier, slotID] : saved) {
            SaveTower(index++, tier, slotID);
        }
        runtime.Prefs().SetInt(TowerManager::CountKey, index);
    }
    void SaveTower(int index, int tier, int slotID) {
        runtime.Prefs().SetInt(TowerManager::TierKey(index), tier);
        runtime.Prefs().SetInt(TowerManager::SlotKey(index), slotID);
    }
    int Saved(const std::string& key) { return runtime.Prefs().GetInt(key, -1); }

    // The game's tower template over `looks`, without pictures.
    TowerController& BuildTower(engine::SceneObject& parent, int index) {
        return TowerBuilder(looks, noSprites, towerSettings, settings.detectLayer)
            .Build(parent, index);
    }

    // The collider that a finger picks the tower up by.
    static engine::Collider2D& TouchOf(const TowerController& tower) {
        std::vector<engine::Collider2D*> colliders;
        tower.Object().GetComponentsInChildren(colliders, true);
        for (engine::Collider2D* collider : colliders) {
            if (collider->layer == kDragLayer) {
                return *collider;
            }
        }
        throw std::logic_error("the tower has no touch collider");
    }

    // The label that the tower's current look shows.
    static const std::string& LabelOf(const TowerController& tower) {
        return tower.BodyTransform()
            ->Owner()
            .Children()
            .back()
            ->GetComponent<TowerTierLabel>()
            ->Label()
            .text;
    }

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

    // A slot as the board builds one: the usable look first, the plot look second.
    void AddSlot(engine::SceneObject& parent, SlotType type, SlotState start, engine::Vector2 at) {
        engine::SceneObject& object = runtime.CreateObject("Slot", &parent);
        object.GetTransform().SetPosition(at);
        for (const char* look : {"Free Look", "Locked Look"}) {
            runtime.CreateObject(look, &object).AddComponent<engine::SpriteRenderer>();
        }
        object.AddComponent<engine::Animator>(slotSettings.animations);
        auto& animator = object.AddComponent<SlotAnimator>();
        object.AddComponent<SlotController>(type, start, slotSettings, animator, nullptr);
        object.SetActive(start != SlotState::Hidden);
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
