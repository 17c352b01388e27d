#include "game/Drops/DropManager.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/PreferenceStore.h"
#include "game/Drops/DropController.h"
#include "game/Drops/DropSettings.h"
#include "game/Drops/DropType.h"
#include "game/Powerups/PowerupManager.h"
#include "game/Slot/SlotManager.h"
#include "game/Systems/InputManager.h"
#include "game/Systems/Onboarding/OnboardingManager.h"
#include "game/Systems/PathManager.h"
#include "game/Systems/SaveCheck.h"
#include "game/Tower/TowerManager.h"
#include "game/Tower/TowerStats.h"

namespace Drops {

namespace {

bool IsBoxedPowerup(int value) {
    return value == static_cast<int>(Powerups::PowerupType::Poison) ||
           value == static_cast<int>(Powerups::PowerupType::Freeze) ||
           value == static_cast<int>(Powerups::PowerupType::AreaDamage);
}

}  // namespace

DropManager::DropManager(DropTemplate dropTemplate, engine::SceneObject& spawnParent, Popup* popup,
                         const DropSettings& settings)
    : dropTemplate_(std::move(dropTemplate)),
      spawnParent_(spawnParent),
      popup_(popup),
      settings_(settings) {}

DropManager::~DropManager() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void DropManager::Initialize() {
    instance_ = this;
    minDistance_ = PathManager::DropStartDistance();
    maxDistance_ = PathManager::DropEndDistance();
    onboardingDistance_ = PathManager::DropOnboardingDistance();
    SetSpawnOffset();
    CreateDrops();
}

void DropManager::Start() {
    LoadDrops();
}

void DropManager::SetSpawnOffset() {
    engine::Vector3 top;
    if (const engine::Camera* camera = InputManager::MainCamera()) {
        top = camera->ScreenToWorldPoint({static_cast<float>(camera->PixelWidth()) * 0.5f,
                                          static_cast<float>(camera->PixelHeight()), 0.0f});
    }
    top.z = 0.0f;
    spawnOffset_ =
        top + engine::Vector3{0.0f, 1.0f, 0.0f} * settings_.startYOffset + settings_.depthOffset;
}

void DropManager::CreateDrops() {
    const SlotManager* slots = SlotManager::Instance();
    // Each entry of the powerups' unlock list drops once, so one box per board slot and one per
    // powerup never run out.
    const Powerups::PowerupManager* powerups = Powerups::PowerupManager::Instance();
    poolSize_ = (slots != nullptr ? slots->SlotCount() : 0) +
                (powerups != nullptr ? powerups->AllPowerupsCount() : 0);
    dropDict_.reserve(static_cast<size_t>(poolSize_));
    activeDrops_.reserve(static_cast<size_t>(poolSize_));
    for (int i = 0; i < poolSize_; ++i) {
        DropController& drop = dropTemplate_(spawnParent_, i);
        engine::SceneObject& object = drop.Object();
        object.SetName("Drop (" + std::to_string(i) + ")");
        dropDict_.emplace(&object, &drop);
        dropPool_.push_back(&drop);
        drop.Initialize(settings_, popup_);
        object.SetActive(false);
        // Every box of the pool may lie on the board at once: its keys are made now.
        engine::Runtime::Current().Prefs().ReserveKey(TypeKey(i));
        engine::Runtime::Current().Prefs().ReserveKey(DataKey(i));
    }
}

engine::Vector3 DropManager::GetRandomTargetPosition() const {
    engine::Random& random = engine::Runtime::Current().GetRandom();
    const float distance = random.Range(minDistance_, maxDistance_);
    return TargetAt(distance);
}

engine::Vector3 DropManager::GetOnboardingTargetPosition() const {
    return TargetAt(onboardingDistance_);
}

engine::Vector3 DropManager::TargetAt(float distance) const {
    engine::Random& random = engine::Runtime::Current().GetRandom();
    const float offset = random.Range(-settings_.offsetRange, settings_.offsetRange);
    const engine::PolylinePath& path = PathManager::Path();
    const engine::Vector3 point = path.PointAt(distance) + path.NormalAt(distance) * offset;
    return point + settings_.depthOffset;
}

DropController* DropManager::GetNewDrop(engine::Vector3& start, engine::Vector3& target) {
    if (dropPool_.empty()) {
        engine::Runtime::Current().GetLog().Error(
            "DropManager: every drop box is in use, the new box is not dropped");
        return nullptr;
    }
    DropController* drop = dropPool_.front();
    dropPool_.pop_front();
    // While a lesson runs every box lands where the pointer shows it; only the side varies.
    target =
        OnboardingManager::IsActive() ? GetOnboardingTargetPosition() : GetRandomTargetPosition();
    start = spawnOffset_ + engine::Vector3{target.x, 0.0f, 0.0f};
    activeDrops_.push_back(drop);
    return drop;
}

// A box of either content: it falls from above its landing place, its spawn event goes out and
// the saved list holds it from this frame on.
template <class Content>
DropController* DropManager::Drop(const Content& content, SessionEvent<DropController*>& spawned) {
    engine::Vector3 start;
    engine::Vector3 target;
    DropController* drop = GetNewDrop(start, target);
    if (drop == nullptr) {
        return nullptr;
    }
    drop->Activate(content, start, target);
    spawned.Raise(drop);
    SaveDrops();
    return drop;
}

DropController* DropManager::DropTower(const TowerStats& stats) {
    return Drop(stats, OnTowerDropSpawned);
}

DropController* DropManager::DropPowerup(Powerups::PowerupType type) {
    return Drop(type, OnPowerupDropSpawned);
}

void DropManager::DespawnDrop(DropController& drop) {
    auto found = std::find(activeDrops_.begin(), activeDrops_.end(), &drop);
    if (found == activeDrops_.end()) {
        return;
    }
    activeDrops_.erase(found);
    dropPool_.push_back(&drop);
    SaveDrops();
}

DropController* DropManager::GetController(const engine::SceneObject& target) const {
    auto found = dropDict_.find(&target);
    return found != dropDict_.end() ? found->second : nullptr;
}

void DropManager::SetInteractableOnAll(bool set) {
    for (DropController* drop : activeDrops_) {
        drop->SetInteractable(set);
    }
}

void DropManager::OnDropOpened() {
    ++boxesOpened_;
    SaveDrops();
}

void DropManager::SaveDrops() const {
    engine::PreferenceStore& store = engine::Runtime::Current().Prefs();
    // Opening boxes stay active (out of the pool) through their despawn wait, but their content
    // is already saved where it went: listing them too would bring it back a second time.
    int index = 0;
    for (const DropController* drop : activeDrops_) {
        if (!drop->IsClickable()) {
            continue;
        }
        store.SetInt(TypeKey(index), static_cast<int>(drop->Type()));
        store.SetInt(DataKey(index), drop->SavedData());
        ++index;
    }
    store.SetInt(CountKey, index);
}

void DropManager::CheckSave(SaveCheck& check, int poolSize) {
    const int count = check.Int(CountKey).value_or(0);
    if (count < 0 || count > poolSize) {
        check.Problem("\"DropCount\" is " + std::to_string(count) + ", the pool holds 0 to " +
                      std::to_string(poolSize) + " boxes");
    }
    int towerBoxes = 0;
    std::vector<int> powerups;
    for (int i = 0; i < std::clamp(count, 0, poolSize); ++i) {
        const std::string which = "saved box " + std::to_string(i);
        if (!check.Has(TypeKey(i)) || !check.Has(DataKey(i))) {
            check.Problem(which + " is not in the store (\"DropCount\" is " +
                          std::to_string(count) + ")");
            continue;
        }
        const std::optional<int> type = check.Int(TypeKey(i));
        const std::optional<int> data = check.Int(DataKey(i));
        if (!type || !data) {
            continue;
        }
        if (*type == static_cast<int>(DropType::Tower)) {
            ++towerBoxes;
            if (*data < 1) {
                check.Problem(which + " holds a tower of tier " + std::to_string(*data));
            }
        } else if (*type == static_cast<int>(DropType::Powerup)) {
            if (!IsBoxedPowerup(*data)) {
                check.Problem(which + " holds powerup " + std::to_string(*data) +
                              ", which comes in no box");
            } else if (std::find(powerups.begin(), powerups.end(), *data) != powerups.end()) {
                check.Problem(which + " holds powerup " + std::to_string(*data) + " a second time");
            }
            powerups.push_back(*data);
        } else {
            check.Problem(which + " is of type " + std::to_string(*type));
        }
    }
    // Only towers count against the room: a powerup box opened after a tower box was bought may
    // take the panel place that box was bought for, which leaves the tower box waiting for a
    // merge to free a slot, as play allows.
    const int room = check.openSlots - static_cast<int>(check.towerSlots.size());
    if (towerBoxes > room) {
        check.Problem(std::to_string(towerBoxes) + " tower boxes are saved, but the open slots " +
                      "leave room for " + std::to_string(std::max(room, 0)) +
                      " beside the saved towers");
    }
}

void DropManager::LoadDrops() {
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::PreferenceStore& store = runtime.Prefs();
    const int count = store.GetInt(CountKey, 0);
    // Play never lists more boxes than the pool holds: entries past that are damaged data.
    const int readable = std::min(count, poolSize_);
    if (count > readable) {
        runtime.GetLog().Error("DropManager: the saved list names " + std::to_string(count) +
                               " drop boxes, more than the " + std::to_string(poolSize_) +
                               " there are; only the first are read");
    }
    // Each restored box re-saves the list, so entry i is rewritten only after it was read. Play
    // writes the whole list each time, so a missing entry means the count is damaged: the
    // entries from there on are not read (read as defaults they would be boxes never bought).
    for (int i = 0; i < readable; ++i) {
        if (!store.HasKey(TypeKey(i)) || !store.HasKey(DataKey(i))) {
            runtime.GetLog().Error("DropManager: saved \"DropCount\" " + std::to_string(count) +
                                   " counts boxes from " + std::to_string(i) +
                                   " on that are not in the store; they are skipped");
            break;
        }
        // A value of the wrong kind reads as a type or a content that is skipped below.
        const int type = store.GetInt(TypeKey(i), -1);
        const int data = store.GetInt(DataKey(i), 0);
        if (type == static_cast<int>(DropType::Tower)) {
            TowerManager* towers = TowerManager::Instance();
            if (towers == nullptr || data < 1) {
                runtime.GetLog().Error("DropManager: saved tower box " + std::to_string(i) +
                                       " with tier " + std::to_string(data) + " is skipped");
                continue;
            }
            DropTower(towers->GetTierStats(data));
        } else if (type == static_cast<int>(DropType::Powerup)) {
            if (!IsBoxedPowerup(data)) {
                runtime.GetLog().Error("DropManager: saved powerup box " + std::to_string(i) +
                                       " with powerup " + std::to_string(data) + " is skipped");
                continue;
            }
            DropPowerup(static_cast<Powerups::PowerupType>(data));
        } else {
            runtime.GetLog().Error("DropManager: saved drop box " + std::to_string(i) +
                                   " of unknown type " + std::to_string(type) + " is skipped");
        }
    }
    // Skipped entries leave the list shorter than it was: write it as it now stands.
    if (count > 0) {
        SaveDrops();
    }
}

}  // namespace Drops
