#include "game/Powerups/PowerupManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PreferenceStore.h"
#include "game/Drops/DropManager.h"
#include "game/Powerups/PowerupAnimator.h"
#include "game/Powerups/PowerupBalance.h"
#include "game/Powerups/PowerupController.h"
#include "game/Powerups/PowerupDragger.h"
#include "game/Powerups/PowerupSettings.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Systems/Dragging/DragController.h"
#include "game/Systems/InputManager.h"
#include "game/Systems/Onboarding/OnboardingManager.h"
#include "game/Systems/SaveCheck.h"
#include "game/Systems/WaveManager.h"
#include "game/UI/Views/ViewManager.h"
#include "game/UI/Views/ViewScript.h"

namespace Powerups {

namespace {

engine::PreferenceStore& Prefs() {
    return engine::Runtime::Current().Prefs();
}

void LogError(const std::string& line) {
    engine::Runtime::Current().GetLog().Error(line);
}

bool IsBoardPowerup(int value) {
    return value == static_cast<int>(PowerupType::Poison) ||
           value == static_cast<int>(PowerupType::Freeze) ||
           value == static_cast<int>(PowerupType::AreaDamage);
}

}  // namespace

PowerupManager::PowerupManager(PowerupTemplate powerupTemplate, engine::SceneObject& spawnParent,
                               const PowerupBalance& balance, const PowerupSettings& settings)
    : powerupTemplate_(std::move(powerupTemplate)),
      spawnParent_(spawnParent),
      powerupBalance_(balance),
      powerupSettings_(settings) {}

PowerupManager::~PowerupManager() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void PowerupManager::Initialize() {
    instance_ = this;
    waveManager_ = WaveManager::Instance();
    allPowerupsCount_ = static_cast<int>(powerupBalance_.powerupList.size());
    RegisterEvents();
    CreatePowerups();
}

void PowerupManager::Start() {
    EnsureLoaded();
}

void PowerupManager::EnsureLoaded() {
    if (!loaded_) {
        loaded_ = true;
        LoadPowerups();
    }
}

void PowerupManager::RegisterEvents() {
    connections_.clear();
    connections_.emplace_back(WaveManager::OnWaveStarted.Subscribe([this] { CheckPowerups(); }));
    // A view opening over the board ends a drag in progress, as if the finger were lifted.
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
}

void PowerupManager::CreatePowerups() {
    const size_t count = static_cast<size_t>(allPowerupsCount_);
    powerupDict_.reserve(count);
    activePowerups_.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        PowerupController& powerup = powerupTemplate_(spawnParent_, static_cast<int>(i));
        powerup.Object().SetName("Powerup (" + std::to_string(i) + ")");
        powerup.Initialize(powerupSettings_);
        powerupDict_.emplace(&powerup.Object(), &powerup);
        powerupPool_.push_back(&powerup);
        powerup.Deactivate();
        // Every powerup of the pool may stand on the board at once: its keys are made now.
        Prefs().ReserveKey(TypeKey(i));
        Prefs().ReserveKey(SlotKey(i));
    }
}

PowerupController* PowerupManager::SpawnPowerup(engine::Vector3 position, PowerupType type) {
    // One object per list entry and each entry drops once: play never empties the pool.
    if (powerupPool_.empty()) {
        LogError("PowerupManager: every powerup is on the board already; a " +
                 std::to_string(static_cast<int>(type)) + " powerup is not placed");
        return nullptr;
    }
    PowerupController* powerup = powerupPool_.front();
    powerupPool_.pop_front();
    powerup->GetTransform().SetPosition(position);
    powerup->Activate(type);
    activePowerups_.push_back(powerup);
    return powerup;
}

int PowerupManager::MaxReachedWave() const {
    return waveManager_ != nullptr ? waveManager_->MaxReachedWave() : 1;
}

void PowerupManager::CheckPowerups() {
    // The saved progress is read at the start; a wave that starts before this manager's start
    // (raised from an earlier component's) must not check against the defaults.
    EnsureLoaded();
    const int maxWave = MaxReachedWave();
    if (maxWave < powerupWave_) {
        return;
    }
    const auto& list = powerupBalance_.powerupList;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i == 0 && CheckFirstPowerup()) {
            break;
        }
        if (list[i].UnlockWave() == maxWave) {
            UnlockPowerup(static_cast<int>(i));
        }
    }
    SetPowerupWave(maxWave + 1);
}

bool PowerupManager::CheckFirstPowerup() {
    const auto& list = powerupBalance_.powerupList;
    if (list.empty() || MaxReachedWave() < list.front().UnlockWave() || firstPowerupScheduled_ ||
        firstPowerupDropped_) {
        return false;
    }
    SlotManager* slots = SlotManager::Instance();
    if (slots != nullptr && slots->FreePowerupSlot() != nullptr) {
        DropFirstPowerup();
    } else {
        freeSlotWait_ = SlotManager::OnFreePowerupSlotChanged.Subscribe(
            [this](SlotController* slot) { CheckForFreePowerupSlot(slot); });
        firstPowerupScheduled_ = true;
    }
    return true;
}

void PowerupManager::CheckForFreePowerupSlot(SlotController* slot) {
    if (slot == nullptr) {
        return;
    }
    freeSlotWait_.Disconnect();
    DropFirstPowerup();
}

void PowerupManager::DropFirstPowerup() {
    // The lesson starts first, so this box lands where the lesson points.
    OnboardingManager::ExpectPowerup();
    UnlockPowerup(0);
    Prefs().SetInt(FirstPowerupKey, 1);
    firstPowerupDropped_ = true;
    firstPowerupScheduled_ = false;
}

void PowerupManager::UnlockPowerup(int index) {
    Drops::DropManager* drops = Drops::DropManager::Instance();
    if (drops == nullptr) {
        LogError("PowerupManager: a powerup is unlocked but the game has no drop manager");
        return;
    }
    if (drops->DropPowerup(powerupBalance_.powerupList[static_cast<size_t>(index)].Type()) !=
        nullptr) {
        ++boxesDropped_;
    }
}

void PowerupManager::SetPowerupWave(int wave) {
    powerupWave_ = wave;
    Prefs().SetInt(WaveKey, powerupWave_);
}

void PowerupManager::SpawnPowerupFromDrop(engine::Transform& itemPoint, PowerupType powerupType,
                                          const Drops::DropSettings& dropSettings) {
    SlotManager* slots = SlotManager::Instance();
    // A powerup box opens only while a panel place is free, and then the first free tower
    // place is that same panel slot.
    SlotController* slot = slots != nullptr ? slots->FreeTowerSlot() : nullptr;
    if (slot == nullptr || slot->Type() != SlotType::ImageUI) {
        LogError(
            "PowerupManager: a powerup box opened with no free panel slot; its powerup is "
            "not placed");
        return;
    }
    PowerupController* powerup = SpawnPowerup(itemPoint.Position(), powerupType);
    if (powerup == nullptr) {
        return;
    }
    powerup->Animator()->MoveFromDropToSlot(*slot, dropSettings);
    // At once, not on arrival: the slot is taken while the powerup flies, and the powerup is
    // saved in it in the frame its box leaves the saved boxes.
    slot->SetPowerup(powerup);
    OnPowerupAdded.Raise(powerup);
}

void PowerupManager::SavePowerups() const {
    engine::PreferenceStore& prefs = Prefs();
    prefs.SetInt(CountKey, static_cast<int>(activePowerups_.size()));
    for (size_t i = 0; i < activePowerups_.size(); ++i) {
        const PowerupController& powerup = *activePowerups_[i];
        prefs.SetInt(TypeKey(i), static_cast<int>(powerup.Type()));
        // Every active powerup has its slot, at least in advance, before a save sees it; a slot
        // of -1 would be left out at the next start.
        prefs.SetInt(SlotKey(i), powerup.Slot() != nullptr ? powerup.Slot()->ID() : -1);
    }
}

void PowerupManager::CheckSave(SaveCheck& check, int slotCount, int powerupCount) {
    const int count = check.Int(CountKey).value_or(0);
    if (count < 0 || count > powerupCount) {
        check.Problem("\"" + std::string(CountKey) + "\" is " + std::to_string(count) +
                      ", the game has 0 to " + std::to_string(powerupCount) + " powerups");
    }
    for (size_t i = 0; i < static_cast<size_t>(std::clamp(count, 0, powerupCount)); ++i) {
        const std::string which = "saved powerup " + std::to_string(i);
        if (!check.Has(TypeKey(i)) || !check.Has(SlotKey(i))) {
            check.Problem(which + " is not in the store (\"" + std::string(CountKey) + "\" is " +
                          std::to_string(count) + ")");
            continue;
        }
        if (const std::optional<int> type = check.Int(TypeKey(i)); type && !IsBoardPowerup(*type)) {
            check.Problem(which + " is of type " + std::to_string(*type));
        }
        const std::optional<int> slot = check.Int(SlotKey(i));
        if (!slot) {
            continue;
        }
        if (*slot < 0 || *slot >= slotCount) {
            check.Problem(which + " stands on slot " + std::to_string(*slot) +
                          ", which the board does not have");
        } else if (std::count(check.powerupSlots.begin(), check.powerupSlots.end(), *slot) > 0) {
            check.Problem(which + " stands on slot " + std::to_string(*slot) +
                          ", which another saved powerup holds");
        } else {
            check.powerupSlots.push_back(*slot);
        }
    }
}

void PowerupManager::LoadPowerups() {
    engine::PreferenceStore& prefs = Prefs();
    powerupWave_ = prefs.GetInt(WaveKey, 1);
    firstPowerupDropped_ = prefs.GetInt(FirstPowerupKey, 0) != 0;
    int count = prefs.GetInt(CountKey, 0);
    SlotManager* slots = SlotManager::Instance();
    if (count <= 0 || slots == nullptr) {
        return;
    }
    // Play never saves more powerups than there are objects; entries past that are damaged.
    if (count > allPowerupsCount_) {
        LogError("PowerupManager: the saved list names " + std::to_string(count) +
                 " powerups, more than the " + std::to_string(allPowerupsCount_) +
                 " there are; only the first are read");
        count = allPowerupsCount_;
    }
    struct SavedPowerup {
        int type;
        int slotID;
    };
    // Everything is read before the first powerup is placed: placing saves the list again.
    std::vector<SavedPowerup> saved;
    saved.reserve(static_cast<size_t>(count));
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        saved.push_back({prefs.GetInt(TypeKey(i), 0), prefs.GetInt(SlotKey(i), 0)});
    }
    // Play never saves a powerup of another kind, on a slot outside the board, two on one slot
    // or one on a slot that is not open: such an entry is left out with one line, the others
    // come back, and the saves made while placing drop it from the list.
    for (size_t i = 0; i < saved.size(); ++i) {
        const SavedPowerup& entry = saved[i];
        const std::string which = "PowerupManager: saved powerup " + std::to_string(i) + " (type " +
                                  std::to_string(entry.type) + ", slot " +
                                  std::to_string(entry.slotID) + ")";
        SlotController* slot = entry.slotID >= 0 && entry.slotID < slots->SlotCount()
                                   ? slots->GetController(entry.slotID)
                                   : nullptr;
        if (!IsBoardPowerup(entry.type)) {
            LogError(which + " is left out: there is no such powerup");
        } else if (slot == nullptr) {
            LogError(which + " is left out: the board has no such slot");
        } else if (slot->Powerup() != nullptr) {
            LogError(which + " is left out: the slot already holds a powerup");
        } else if (slot->State() == SlotState::Hidden || slot->State() == SlotState::Locked) {
            LogError(which + " is left out: the slot is not open");
        } else if (slot->Type() == SlotType::ImageUI && slot->Tower() != nullptr) {
            LogError(which + " is left out: a panel slot holds a tower or a powerup, not both");
        } else if (PowerupController* powerup = SpawnPowerup(
                       PowerupAnimator::GetSlotPositionWithOffset(*slot, powerupSettings_),
                       static_cast<PowerupType>(entry.type))) {
            slot->SetPowerup(powerup);
            powerup->SetSlot(slot);
            // A tower restored into the same slot, before or after, carries the powerup.
            slot->OnPowerupDropped();
        }
    }
}

PowerupController* PowerupManager::GetController(const engine::SceneObject& powerup) const {
    auto found = powerupDict_.find(&powerup);
    return found != powerupDict_.end() ? found->second : nullptr;
}

void PowerupManager::SetCanBePickedUpOnAll(bool set) {
    for (PowerupController* powerup : activePowerups_) {
        if (PowerupDragger* dragger = powerup->Dragger()) {
            dragger->SetCanBePickedUp(set);
        }
    }
}

}  // namespace Powerups
