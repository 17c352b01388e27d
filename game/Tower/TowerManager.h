// Every tower of the game: a fixed pool of tower objects (one per board slot), the numbers of
// each tier, the tier and price of bought towers, the purchase, the bookkeeping of merges and
// removals, and the saving and restoring of the towers on the board. A system manager,
// initialized by the boot order after the board (it needs the slot count).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/Manager.h"
#include "game/Tower/TowerSetup.h"
#include "game/Tower/TowerStats.h"

class BalanceSettings;
class SaveCheck;
class TierChance;
class TowerController;
struct TowerSettings;
class WaveManager;

namespace Drops {
struct DropSettings;
}

namespace engine {
class SceneObject;
class Transform;
struct Sprite;
}  // namespace engine

class TowerManager : public Manager {
public:
    // Saved keys, owned here.
    static constexpr const char* CountKey = "TowerCount";
    static constexpr const char* CurrentTierKey = "CurrentTier";
    static constexpr const char* MaxUnlockedTierKey = "MaxUnlockedTier";
    // "TowerTier{i}" and "TowerSlot{i}": the tier and slot of the i-th listed tower.
    static std::string TierKey(size_t index) { return "TowerTier" + std::to_string(index); }
    static std::string SlotKey(size_t index) { return "TowerSlot" + std::to_string(index); }

    // Builds one pooled tower object under the parent, named "Tower (i)".
    using TowerTemplate = std::function<TowerController&(engine::SceneObject& parent, int index)>;

    static inline SessionEvent<int> OnTowerCountChanged;
    static inline SessionEvent<int> OnCurrentTierChanged;
    static inline SessionEvent<double> OnTowerPriceChanged;
    static inline SessionEvent<int> OnTowerDropCountChanged;
    static inline SessionEvent<TowerController*> OnTowerAdded;
    // The merged tower, once it stands at its new tier; the effects over the board listen.
    static inline SessionEvent<TowerController&> OnTowersMerged;
    // Where a tower was thrown into the bin, raised as it leaves the board.
    static inline SessionEvent<engine::Vector2> OnTowerTrashed;

    // `setups` are the looks in load order; `towerSprites` one picture per look. Everything
    // handed in must outlive the manager.
    TowerManager(TowerTemplate towerTemplate, engine::SceneObject& towerParent,
                 const std::vector<TowerSetup>& setups,
                 std::vector<const engine::Sprite*> towerSprites, const TowerSettings& settings,
                 const BalanceSettings& balance, bool skipDrops, bool preloadStats);
    ~TowerManager() override;

    static TowerManager* Instance() { return instance_; }

    void Initialize() override;
    // The first frame: saved values, the price, the saved towers.
    void Start() override;

    int DropCount() const { return dropCount_; }
    int CurrentTier() const { return currentTier_; }
    int MaxUnlockedTier() const { return maxUnlockedTier_; }
    double TowerPrice() const { return towerPrice_; }
    const std::vector<TowerController*>& ActiveTowers() const { return activeTowers_; }
    const TowerSettings& Settings() const { return settings_; }

    // The stats of a tier (1 or more), creating the missing tiers in order first. The records
    // live as long as the manager. Tiers up to kListedTiers are made one from the other; a tier
    // past them is worked out from the last listed one in one step, so a saved tier of a billion
    // costs one record, not a billion.
    static constexpr int kListedTiers = 1024;
    const TowerStats& GetTierStats(int tier);
    const TowerStats& GetNextTierStats(int tier) { return GetTierStats(tier + 1); }

    void BuyTower();
    void SpawnTowerFromDrop(engine::Transform& itemPoint, const TowerStats& stats,
                            const Drops::DropSettings& dropSettings);
    // The release of a merge: from this frame on the store lists the merged tower in the slot and
    // not the one dropped onto it, and the tiers as the merge leaves them, although the towers
    // only become one at the end of the merge motion (MergeTowers). A game stopped during the
    // motion so comes back with the merged tower.
    void BeginMerge(TowerController& primary, TowerController& secondary);
    void MergeTowers(TowerController& primary, TowerController& secondary);
    void TrashTower(TowerController& tower);
    void SaveTowers();

    static bool CanMerge(const TowerController& a, const TowerController& b);
    // The saved roster against what play saves: "TowerCount" entries at most one per slot, each
    // in the store with a tier of 1 or more on a slot of the board, no two on one slot, and tiers
    // of 1 or more. Leaves the slots the towers stand on for the board's check.
    static void CheckSave(SaveCheck& check, int slotCount);
    TowerController* GetController(const engine::SceneObject& target) const;
    // The picture of a look, by look number from 1; past the last it is the last one.
    const engine::Sprite* GetTowerSprite(int tier) const;
    // Fits the sprite into the frame (pixels): as large as possible, never enlarged.
    static void SetTierScale(engine::Transform& target, const engine::Sprite& sprite,
                             engine::Vector2 maxRectSize);

    void SetCanBePickedUpOnAll(bool set);

    // What the towers went through since the game started, for the run report.
    struct Counts {
        int towersBought = 0;
        int merges = 0;
        int swaps = 0;
        int towersTrashed = 0;
    };
    const Counts& GetCounts() const { return counts_; }
    // A held tower changed places with another (the drag side tells).
    void RecordSwap() { ++counts_.swaps; }
    // Developer helpers of the tier swiper.
    void UpgradeButton();
    void DowngradeButton();

private:
    struct Merge;
    void LoadTiers();
    void AddTier();
    void CreateTowers();
    void LoadValues();
    void UpdatePrice();
    void LoadTowers();
    TowerController& SpawnTower(engine::Vector3 position, const TowerStats& stats);
    void DespawnTower(TowerController& tower);
    void UpgradeTower(TowerController& tower);
    void UpgradeTier(int newTier);
    void SaveTiers(int maxUnlockedTier);
    // The merge in flight that the tower takes part in, or null.
    const Merge* MergeOf(const TowerController& tower) const;
    void ForgetMerge(const TowerController& tower);
    void BuyTowerWithoutDrop();
    void ChangeDropCount(int count);
    void RegisterEvents();
    int DrawTier() const;
    TowerController* TakeFromPool();
    void ReturnToPool(TowerController& tower);

    static inline SessionValue<TowerManager*> instance_{nullptr};

    TowerTemplate towerTemplate_;
    engine::SceneObject& towerParent_;
    const std::vector<TowerSetup>& setupList_;
    std::vector<const engine::Sprite*> towerSprites_;
    const TowerSettings& settings_;
    const BalanceSettings& balance_;
    bool skipDrops_;
    bool preloadStats_;
    int dropCount_ = 0;
    int currentTier_ = 1;
    int maxUnlockedTier_ = 1;
    double towerPrice_ = 0.0;
    std::vector<TowerController*> activeTowers_;
    // Inactive towers, first in first out: a ring over a vector of the pool's size, so taking and
    // returning towers never allocates.
    std::vector<TowerController*> towerPool_;
    size_t poolHead_ = 0;
    size_t poolCount_ = 0;
    std::unordered_map<const engine::SceneObject*, TowerController*> controllerDict_;
    // A deque, so that the records never move and pointers to them stay good as tiers grow.
    std::deque<TowerStats> tierList_;
    // Tiers past kListedTiers that were asked for (node-based, so the records never move).
    std::map<int, TowerStats> farTiers_;
    WaveManager* waveManager_ = nullptr;
    Counts counts_;
    // Merges released and still in motion (room for one per pair of slots, kept at start).
    struct Merge {
        TowerController* primary;
        TowerController* secondary;
    };
    std::vector<Merge> merges_;
    std::vector<engine::ScopedConnection> connections_;
};
