#include "game/Tower/TowerManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/Coins/MoneyManager.h"
#include "game/Drops/DropManager.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Systems/BalanceSettings.h"
#include "game/Systems/InputManager.h"
#include "game/Systems/LoadManager.h"
#include "game/Systems/SaveCheck.h"
#include "game/Systems/WaveManager.h"
#include "game/Tools/Utils.h"
#include "game/Tower/TowerAnimator.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerDragger.h"
#include "game/Tower/TowerSettings.h"
#include "game/UI/Views/ViewManager.h"
#include "game/UI/Views/ViewScript.h"

namespace {

engine::PreferenceStore& Prefs() {
    return engine::Runtime::Current().Prefs();
}

void LogError(const std::string& line) {
    engine::Runtime::Current().GetLog().Error(line);
}

}  // namespace

TowerManager::TowerManager(TowerTemplate towerTemplate, engine::SceneObject& towerParent,
                           const std::vector<TowerSetup>& setups,
                           std::vector<const engine::Sprite*> towerSprites,
                           const TowerSettings& settings, const BalanceSettings& balance,
                           bool skipDrops, bool preloadStats)
    : towerTemplate_(std::move(towerTemplate)),
      towerParent_(towerParent),
      setupList_(setups),
      towerSprites_(std::move(towerSprites)),
      settings_(settings),
      balance_(balance),
      skipDrops_(skipDrops),
      preloadStats_(preloadStats) {}

TowerManager::~TowerManager() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void TowerManager::Initialize() {
    instance_ = this;
    LoadTiers();
    RegisterEvents();
    CreateTowers();
}

void TowerManager::Start() {
    waveManager_ = WaveManager::Instance();
    LoadValues();
    UpdatePrice();
    LoadTowers();
}

void TowerManager::LoadTiers() {
    tierList_.clear();
    farTiers_.clear();
    TowerStats first;
    first.tier = 1;
    first.setup = setupList_.empty() ? nullptr : &setupList_.front();
    first.damage = balance_.baseDamage;
    first.timeLength = balance_.baseTimeLength;
    first.skinID = 0;
    tierList_.push_back(first);
    if (preloadStats_) {
        while (tierList_.size() < setupList_.size()) {
            AddTier();
        }
    }
}

void TowerManager::AddTier() {
    const TowerStats& last = tierList_.back();
    TowerStats next;
    next.tier = last.tier + 1;
    const int looks = std::max(static_cast<int>(setupList_.size()), 1);
    const int k = std::min(next.tier, looks);
    next.skinID = k - 1;
    next.setup = setupList_.empty() ? nullptr : &setupList_[static_cast<size_t>(k - 1)];
    next.damage = last.damage * static_cast<double>(balance_.damageMultiplier);
    next.timeLength =
        std::max(last.timeLength - balance_.timeLengthStep, balance_.minimumTimeLength);
    tierList_.push_back(next);
}

const TowerStats& TowerManager::GetTierStats(int tier) {
    // A tier below 1 can only come from a damaged save; it gets the first tier.
    if (tier < 1) {
        LogError("Tower tier " + std::to_string(tier) + " does not exist; tier 1 is used");
        tier = 1;
    }
    while (static_cast<int>(tierList_.size()) < std::min(tier, kListedTiers)) {
        AddTier();
    }
    if (tier <= kListedTiers) {
        return tierList_[static_cast<size_t>(tier - 1)];
    }
    auto found = farTiers_.find(tier);
    if (found != farTiers_.end()) {
        return found->second;
    }
    // Past the listed tiers the look is the last one; the damage grows by the multiplier per
    // tier and the period shrinks by its step down to its floor, taken over all the steps at once
    // from the last listed tier (no play comes here, so the last bits of the long product do not
    // matter, but the same tier always gets the same numbers).
    const TowerStats& last = tierList_.back();
    const int steps = tier - last.tier;
    TowerStats far = last;
    far.tier = tier;
    far.damage = last.damage * std::pow(static_cast<double>(balance_.damageMultiplier), steps);
    far.timeLength = std::max(last.timeLength - static_cast<float>(steps) * balance_.timeLengthStep,
                              balance_.minimumTimeLength);
    return farTiers_.emplace(tier, far).first->second;
}

void TowerManager::RegisterEvents() {
    connections_.clear();
    // A view opening over the board ends a drag in progress, so no tower stays held under it.
    if (ViewManager* views = ViewManager::Instance()) {
        for (ViewType type : {ViewType::WaveFailed, ViewType::BuyPlot, ViewType::Settings}) {
            if (ViewScript* view = views->GetView(type)) {
                connections_.emplace_back(view->OnViewOpened.Subscribe([] {
                    if (DragController* drag = InputManager::DragController()) {
                        drag->TryEndDrag();
                    }
                }));
            }
        }
    }
    // Every tower box that starts to fall, bought now or restored from the save by the drop
    // manager, is one more unopened box; opening one takes it off (SpawnTowerFromDrop). So the
    // count needs no saved key of its own and matches the boxes after a restart.
    connections_.emplace_back(Drops::DropManager::OnTowerDropSpawned.Subscribe(
        [this](Drops::DropController*) { ChangeDropCount(dropCount_ + 1); }));
}

void TowerManager::CreateTowers() {
    SlotManager* slots = SlotManager::Instance();
    if (slots == nullptr) {
        LogError("TowerManager needs the board (SlotManager) initialized before it");
        return;
    }
    const size_t count = static_cast<size_t>(slots->SlotCount());
    towerPool_.assign(count, nullptr);
    poolHead_ = 0;
    poolCount_ = 0;
    activeTowers_.clear();
    activeTowers_.reserve(count);
    merges_.clear();
    merges_.reserve(count / 2 + 1);
    controllerDict_.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        TowerController& tower = towerTemplate_(towerParent_, static_cast<int>(i));
        tower.Object().SetName("Tower (" + std::to_string(i) + ")");
        tower.Initialize();
        controllerDict_.emplace(&tower.Object(), &tower);
        ReturnToPool(tower);
        tower.Deactivate();
        // The board holds at most one tower a slot: the keys of a full board are made now.
        Prefs().ReserveKey(TierKey(i));
        Prefs().ReserveKey(SlotKey(i));
    }
}

TowerController* TowerManager::TakeFromPool() {
    if (poolCount_ == 0) {
        return nullptr;
    }
    TowerController* tower = towerPool_[poolHead_];
    poolHead_ = (poolHead_ + 1) % towerPool_.size();
    --poolCount_;
    return tower;
}

void TowerManager::ReturnToPool(TowerController& tower) {
    towerPool_[(poolHead_ + poolCount_) % towerPool_.size()] = &tower;
    ++poolCount_;
}

void TowerManager::LoadValues() {
    engine::PreferenceStore& prefs = Prefs();
    currentTier_ = std::max(prefs.GetInt(CurrentTierKey, 1), 1);
    maxUnlockedTier_ = std::max(prefs.GetInt(MaxUnlockedTierKey, 1), 1);
    OnCurrentTierChanged.Raise(currentTier_);
    // Tower boxes restored by the drop manager arrive through OnTowerDropSpawned, so the count is
    // whatever they have made it by now.
    OnTowerDropCountChanged.Raise(dropCount_);
    if (LoadManager::CheatsEnabled()) {
        skipDrops_ = true;
    }
}

void TowerManager::UpdatePrice() {
    const double maxValue = waveManager_ != nullptr ? waveManager_->MaxReachedValue() : 0.0;
    towerPrice_ =
        Utils::RoundToMultipleOfFive(maxValue * static_cast<double>(balance_.towerPriceRatio));
    OnTowerPriceChanged.Raise(towerPrice_);
}

void TowerManager::LoadTowers() {
    SlotManager* slots = SlotManager::Instance();
    engine::PreferenceStore& prefs = Prefs();
    int count = prefs.GetInt(CountKey, 0);
    if (slots == nullptr || count <= 0) {
        return;
    }
    // Play saves one tower per slot at most. A damaged count could name millions of entries, each
    // logging a line; twice the slots leaves room for damaged entries among the good ones.
    const int readable = 2 * slots->SlotCount();
    if (count > readable) {
        LogError("Saved \"TowerCount\" " + std::to_string(count) +
                 " is more than the board holds; " + "only the first " + std::to_string(readable) +
                 " entries are read");
        count = readable;
    }
    // Everything is read before the first tower is placed: placing saves the list again. Play
    // writes the whole list each time, so an entry missing from the store means the count is
    // damaged: the entries from there on are not read (read as defaults they would invent a
    // tier-1 tower on slot 0).
    struct SavedTower {
        int tier;
        int slotID;
    };
    std::vector<SavedTower> saved;
    saved.reserve(static_cast<size_t>(count));
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        if (!prefs.HasKey(TierKey(i)) || !prefs.HasKey(SlotKey(i))) {
            LogError("Saved \"TowerCount\" " + std::to_string(count) + " counts towers from " +
                     std::to_string(i) + " on that are not in the store; they are skipped");
            break;
        }
        // A value of the wrong kind reads as a tier and a slot that are left out below.
        saved.push_back({prefs.GetInt(TierKey(i), 0), prefs.GetInt(SlotKey(i), -1)});
    }
    // Play never saves a tower on a slot outside the board, two on one slot, one on a slot that
    // is not open, or a tier below 1. Such an entry is left out with one line and the others
    // come back; the saves made while placing drop it from the store's list.
    for (size_t i = 0; i < saved.size(); ++i) {
        const SavedTower& entry = saved[i];
        const std::string which = "Saved tower " + std::to_string(i) + " (tier " +
                                  std::to_string(entry.tier) + ", slot " +
                                  std::to_string(entry.slotID) + ")";
        if (entry.slotID < 0 || entry.slotID >= slots->SlotCount()) {
            LogError(which + " is left out: the board has no such slot");
            continue;
        }
        SlotController* slot = slots->GetController(entry.slotID);
        if (slot == nullptr) {
            LogError(which + " is left out: the board has no such slot");
        } else if (slot->Tower() != nullptr) {
            LogError(which + " is left out: the slot already holds a tower");
        } else if (slot->State() == SlotState::Hidden || slot->State() == SlotState::Locked) {
            LogError(which + " is left out: the slot is not open");
        } else if (entry.tier < 1) {
            LogError(which + " is left out: there is no such tier");
        } else {
            TowerController& tower = SpawnTower(TowerAnimator::GetSlotPositionWithOffset(*slot),
                                                GetTierStats(entry.tier));
            slot->SetTower(&tower);
            tower.SetSlot(slot);
        }
    }
    // Entries skipped at the end leave the list shorter than its count.
    if (static_cast<int>(activeTowers_.size()) != prefs.GetInt(CountKey, 0)) {
        SaveTowers();
    }
}

TowerController& TowerManager::SpawnTower(engine::Vector3 position, const TowerStats& stats) {
    // Callers make a tower only for a free slot, and the pool has one tower per slot.
    TowerController& tower = *TakeFromPool();
    tower.Activate(position, stats);
    activeTowers_.push_back(&tower);
    OnTowerCountChanged.Raise(static_cast<int>(activeTowers_.size()));
    return tower;
}

void TowerManager::DespawnTower(TowerController& tower) {
    ForgetMerge(tower);
    tower.Deactivate();
    ReturnToPool(tower);
    std::erase(activeTowers_, &tower);
    OnTowerCountChanged.Raise(static_cast<int>(activeTowers_.size()));
}

int TowerManager::DrawTier() const {
    const int wave = waveManager_ != nullptr ? waveManager_->Wave() : 1;
    const int chaosStart =
        waveManager_ != nullptr ? waveManager_->ChaosStart() : balance_.chaosFullAtWave;
    return balance_.tierChance.GetRandomTier(currentTier_, wave, chaosStart);
}

void TowerManager::BuyTower() {
    if (skipDrops_) {
        BuyTowerWithoutDrop();
        return;
    }
    Drops::DropManager* drops = Drops::DropManager::Instance();
    if (drops == nullptr) {
        LogError("A tower cannot be bought: the game has no drop manager");
        return;
    }
    const TowerStats& stats = GetTierStats(DrawTier());
    // The box raises OnTowerDropSpawned, which counts it. No box, no charge.
    if (drops->DropTower(stats) == nullptr) {
        return;
    }
    if (Coins::MoneyManager* money = Coins::MoneyManager::Instance()) {
        money->SubtractValue(towerPrice_);
    }
    ++counts_.towersBought;
    UpdatePrice();
}

void TowerManager::BuyTowerWithoutDrop() {
    SlotManager* slots = SlotManager::Instance();
    SlotController* slot = slots != nullptr ? slots->FreeTowerSlot() : nullptr;
    // The buy buttons check for room first; without it nothing is made and nothing is charged.
    if (slot == nullptr || poolCount_ == 0) {
        LogError("A tower cannot be bought: the board has no free tower slot");
        return;
    }
    const TowerStats& stats = GetTierStats(DrawTier());
    TowerController& tower = SpawnTower(TowerAnimator::GetSlotPositionWithOffset(*slot), stats);
    OnTowerAdded.Raise(&tower);
    slot->SetTower(&tower);
    tower.SetSlot(slot);
    if (Coins::MoneyManager* money = Coins::MoneyManager::Instance()) {
        money->SubtractValue(towerPrice_);
    }
    ++counts_.towersBought;
    UpdatePrice();
}

void TowerManager::SpawnTowerFromDrop(engine::Transform& itemPoint, const TowerStats& stats,
                                      const Drops::DropSettings& dropSettings) {
    SlotManager* slots = SlotManager::Instance();
    SlotController* slot = slots != nullptr ? slots->FreeTowerSlot() : nullptr;
    // The box opens only while a tower slot is free; should it open without one, the tower stays
    // in its box rather than flying nowhere, and the box still counts as unopened.
    if (slot == nullptr || poolCount_ == 0) {
        LogError("A tower box opened with no free tower slot; its tower is not placed");
        return;
    }
    TowerController& tower = SpawnTower(itemPoint.Position(), stats);
    tower.Animator().MoveFromDropToSlot(*slot, dropSettings);
    // At once, not on arrival: the slot counts as taken, so the next box goes elsewhere.
    slot->SetTower(&tower);
    OnTowerAdded.Raise(&tower);
    ChangeDropCount(dropCount_ - 1);
}

void TowerManager::ChangeDropCount(int count) {
    dropCount_ = std::max(count, 0);
    OnTowerDropCountChanged.Raise(dropCount_);
}

void TowerManager::BeginMerge(TowerController& primary, TowerController& secondary) {
    merges_.push_back({&primary, &secondary});
    int highest = maxUnlockedTier_;
    for (const Merge& merge : merges_) {
        highest = std::max(highest, merge.primary->Tier() + 1);
    }
    if (highest > maxUnlockedTier_) {
        SaveTiers(highest);
    }
    SaveTowers();
}

const TowerManager::Merge* TowerManager::MergeOf(const TowerController& tower) const {
    for (const Merge& merge : merges_) {
        if (merge.primary == &tower || merge.secondary == &tower) {
            return &merge;
        }
    }
    return nullptr;
}

void TowerManager::ForgetMerge(const TowerController& tower) {
    std::erase_if(merges_, [&tower](const Merge& merge) {
        return merge.primary == &tower || merge.secondary == &tower;
    });
}

void TowerManager::MergeTowers(TowerController& primary, TowerController& secondary) {
    ForgetMerge(primary);
    UpgradeTower(primary);
    DespawnTower(secondary);
    ++counts_.merges;
    SaveTowers();
    OnTowersMerged.Raise(primary);
}

void TowerManager::UpgradeTower(TowerController& tower) {
    const TowerStats& stats = GetTierStats(tower.Tier() + 1);
    tower.PrepareForUpgrade();
    tower.Activate(tower.GetTransform().Position(), stats);
    if (stats.tier > maxUnlockedTier_) {
        UpgradeTier(stats.tier);
    }
}

void TowerManager::UpgradeTier(int newTier) {
    maxUnlockedTier_ = newTier;
    currentTier_ = std::max(1, maxUnlockedTier_ - balance_.tierStep);
    OnCurrentTierChanged.Raise(currentTier_);
    SaveTiers(maxUnlockedTier_);
}

// The tiers as UpgradeTier sets them for that highest tier.
void TowerManager::SaveTiers(int maxUnlockedTier) {
    engine::PreferenceStore& prefs = Prefs();
    prefs.SetInt(MaxUnlockedTierKey, maxUnlockedTier);
    prefs.SetInt(CurrentTierKey, std::max(1, maxUnlockedTier - balance_.tierStep));
}

void TowerManager::TrashTower(TowerController& tower) {
    OnTowerTrashed.Raise(tower.GetTransform().Position().XY());
    DespawnTower(tower);
    ++counts_.towersTrashed;
    SaveTowers();
}

// A merge in motion is saved as done: its primary with the next tier, its secondary not at all.
void TowerManager::SaveTowers() {
    engine::PreferenceStore& prefs = Prefs();
    size_t index = 0;
    for (const TowerController* tower : activeTowers_) {
        const Merge* merge = MergeOf(*tower);
        if (merge != nullptr && merge->secondary == tower) {
            continue;
        }
        prefs.SetInt(TierKey(index), merge != nullptr ? tower->Tier() + 1 : tower->Tier());
        // Every active tower has taken its slot, at least in advance, before a save sees it; a
        // slot of -1 would be left out on the next start.
        prefs.SetInt(SlotKey(index), tower->Slot() != nullptr ? tower->Slot()->ID() : -1);
        ++index;
    }
    prefs.SetInt(CountKey, static_cast<int>(index));
}

bool TowerManager::CanMerge(const TowerController& a, const TowerController& b) {
    return a.Tier() == b.Tier() && a.Tier() < kMaxTowerTier;
}

void TowerManager::CheckSave(SaveCheck& check, int slotCount) {
    const int count = check.Int(CountKey).value_or(0);
    if (count < 0 || count > slotCount) {
        check.Problem("\"TowerCount\" is " + std::to_string(count) + ", the board holds 0 to " +
                      std::to_string(slotCount) + " towers");
    }
    for (int i = 0; i < std::clamp(count, 0, slotCount); ++i) {
        const size_t index = static_cast<size_t>(i);
        const std::optional<int> tier = check.Int(TierKey(index));
        const std::optional<int> slot = check.Int(SlotKey(index));
        const std::string which = "saved tower " + std::to_string(i);
        if (!check.Has(TierKey(index)) || !check.Has(SlotKey(index))) {
            check.Problem(which + " is not in the store (\"TowerCount\" is " +
                          std::to_string(count) + ")");
            continue;
        }
        if (tier && *tier < 1) {
            check.Problem(which + " has tier " + std::to_string(*tier));
        }
        if (!slot) {
            continue;
        }
        if (*slot < 0 || *slot >= slotCount) {
            check.Problem(which + " stands on slot " + std::to_string(*slot) +
                          ", which the board does not have");
            continue;
        }
        const auto other = std::find(check.towerSlots.begin(), check.towerSlots.end(), *slot);
        if (other != check.towerSlots.end()) {
            check.Problem(which + " stands on slot " + std::to_string(*slot) +
                          ", which another saved tower holds");
            continue;
        }
        check.towerSlots.push_back(*slot);
    }
    for (const char* key : {CurrentTierKey, MaxUnlockedTierKey}) {
        if (const std::optional<int> tier = check.Int(key); tier && *tier < 1) {
            check.Problem("\"" + std::string(key) + "\" is " + std::to_string(*tier));
        }
    }
}

TowerController* TowerManager::GetController(const engine::SceneObject& target) const {
    auto it = controllerDict_.find(&target);
    return it != controllerDict_.end() ? it->second : nullptr;
}

const engine::Sprite* TowerManager::GetTowerSprite(int tier) const {
    if (towerSprites_.empty()) {
        return nullptr;
    }
    const int count = static_cast<int>(towerSprites_.size());
    return towerSprites_[static_cast<size_t>(std::clamp(tier, 1, count) - 1)];
}

void TowerManager::SetTierScale(engine::Transform& target, const engine::Sprite& sprite,
                                engine::Vector2 maxRectSize) {
    target.SetLocalScale(engine::Vector3::One());
    const float width = sprite.pixelSize.x;
    const float height = sprite.pixelSize.y;
    float scale = 1.0f;
    float k = 1.0f;
    if (maxRectSize.x < width) {
        k = maxRectSize.x / width;
        scale *= k;
    }
    if (maxRectSize.y < k * height) {
        scale *= maxRectSize.y / (k * height);
    }
    target.SetLocalScale({scale, scale, scale});
}

void TowerManager::SetCanBePickedUpOnAll(bool set) {
    for (TowerController* tower : activeTowers_) {
        tower->Dragger().SetCanBePickedUp(set);
    }
}

void TowerManager::UpgradeButton() {
    const int highest = std::max(balance_.tierStep + 1, maxUnlockedTier_);
    UpgradeTier(highest < kMaxTowerTier ? highest + 1 : kMaxTowerTier);
}

void TowerManager::DowngradeButton() {
    UpgradeTier(std::max(1, maxUnlockedTier_ - 1));
}
