// A small tower game for tests, on top of the enemy fixture's runtime, straight path and enemy
// pool: tower settings and a balance with round numbers, enemies placed at path distances with
// their own speeds, a bare range (an object with a range trigger and its detector) to watch what
// a tower at some point would see, and a board of two panel slots and three ground slots with a
// TowerManager over a tower template of three looks (one, two and three barrels). The path runs
// up the y axis, so an enemy at distance d stands at (0, d); ground slot 0 stands beside it at
// (1, 5). Tests change the settings, balance, saved keys or slot starts before StartTowers().
#pragma once

#include <deque>
#include <vector>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "Board/SlotAnimator.h"
#include "Board/SlotController.h"
#include "Board/SlotManager.h"
#include "Board/SlotSettings.h"
#include "Bullets/BulletSetup.h"
#include "Coins/CoinController.h"
#include "Coins/MoneyManager.h"
#include "Coins/MoneySettings.h"
#include "EnemyFixture.h"
#include "Systems/Dragging/DragSettings.h"
#include "Systems/InputManager.h"
#include "Tower/RangeDetector.h"
#include "Tower/TowerAiming.h"
#include "Tower/TowerAnimator.h"
#include "Tower/TowerController.h"
#include "Tower/TowerDragger.h"
#include "Tower/TowerManager.h"
#include "Tower/TowerSettings.h"
#include "Tower/TowerSetup.h"
#include "Tower/TowerShooting.h"
#include "Tower/TowerTierLabel.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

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
    engine::SpriteCatalog coinSprites;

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
        money = &runtime.CreateObject("MoneyManager")
                     .AddComponent<Coins::MoneyManager>(
                         moneySettings, balance, coinTarget.GetTransform(),
                         [this](engine::SceneObject& parent) -> Coins::CoinController& {
                             return Coins::CoinController::CreateFromTemplate(parent, moneySettings,
                                                                              coinSprites);
                         });
        money->Initialize();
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
                          [this](engine::SceneObject& under, int) -> TowerController& {
                              return BuildTower(under);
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
        runtime.Prefs().SetInt("TowerCount", index);
    }
    void SaveTower(int index, int tier, int slotID) {
        runtime.Prefs().SetInt("TowerTier" + std::to_string(index), tier);
        runtime.Prefs().SetInt("TowerSlot" + std::to_string(index), slotID);
    }
    int Saved(const std::string& key) { return runtime.Prefs().GetInt(key, -1); }

    // The tower object as the game's template lays it out: the root with the controller and its
    // parts, the range trigger and the touch collider; the tier parent with one look per setup,
    // each look's first child the body, the barrels under the body with their spawn points, and
    // the tier label as the body's last child.
    TowerController& BuildTower(engine::SceneObject& parent) {
        engine::SceneObject& root = runtime.CreateObject("Tower", &parent);
        TowerController::Parts parts;
        parts.aiming = &root.AddComponent<TowerAiming>();
        parts.shooting = &root.AddComponent<TowerShooting>();
        parts.animator = &root.AddComponent<TowerAnimator>();
        parts.dragger = &root.AddComponent<TowerDragger>();
        parts.sortingGroup = &root.AddComponent<engine::SortingGroup>();
        auto& range = root.AddComponent<engine::CircleCollider2D>(kRangeRadius);
        parts.detector = &root.AddComponent<RangeDetector>(range, settings.detectLayer);
        parts.touchCollider = &root.AddComponent<engine::CircleCollider2D>(0.5f);
        parts.touchCollider->layer = kDragLayer;
        engine::SceneObject& tiers = runtime.CreateObject("Tiers", &root);
        parts.tierParent = &tiers.GetTransform();
        for (const TowerSetup& look : setups) {
            engine::SceneObject& lookObject = runtime.CreateObject("Look", &tiers);
            engine::SceneObject& body = runtime.CreateObject("Body", &lookObject);
            for (size_t b = 0; b < look.BulletPoints().size(); ++b) {
                engine::SceneObject& barrel = runtime.CreateObject("Barrel", &body);
                runtime.CreateObject("Spawn", &barrel)
                    .GetTransform()
                    .SetLocalPosition({0.0f, 0.5f, 0.0f});
            }
            engine::SceneObject& label = runtime.CreateObject("Label", &body);
            label.AddComponent<TowerTierLabel>(label.AddComponent<engine::Text>());
        }
        return root.AddComponent<TowerController>(parts, towerSettings);
    }

    // The collider that a finger picks the tower up by.
    static engine::Collider2D& TouchOf(const TowerController& tower) {
        for (const auto& component : tower.Object().Components()) {
            auto* collider = dynamic_cast<engine::Collider2D*>(component.get());
            if (collider != nullptr && collider->layer == kDragLayer) {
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
