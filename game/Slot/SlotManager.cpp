#include "game/Slot/SlotManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/PreferenceStore.h"
#include "game/Coins/MoneyManager.h"
#include "game/Slot/SlotAnimator.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotSettings.h"
#include "game/Systems/BalanceSettings.h"
#include "game/Systems/SaveCheck.h"
#include "game/Tools/DecimalText.h"
#include "game/Tools/Utils.h"
#include "game/UI/Views/ViewManager.h"

namespace {

bool IsUsable(SlotState state) {
    return state == SlotState::Free || state == SlotState::Occupied;
}

}  // namespace

SlotManager::SlotManager(engine::SceneObject& spriteSlotParent,
                         engine::SceneObject& imageSlotParent, const BalanceSettings& balance,
                         const SlotSettings& settings, std::vector<int> unlockSequence,
                         bool unlockAllSlots)
    : spriteSlotParent_(spriteSlotParent),
      imageSlotParent_(imageSlotParent),
      balance_(balance),
      settings_(settings),
      unlockSequenceIndices_(std::move(unlockSequence)),
      unlockAllSlots_(unlockAllSlots) {}

SlotManager::~SlotManager() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void SlotManager::Initialize() {
    instance_ = this;
    SetupSlots();
    SetupUnlocking();
    Subscribe();
}

void SlotManager::Start() {
    CheckSlots();
    SetupSlotPrice();
    RevealOwedPlots();
}

void SlotManager::OnEnable() {
    Subscribe();
}

void SlotManager::OnDisable() {
    stateChanged_.Disconnect();
    slotClicked_.Disconnect();
}

void SlotManager::Subscribe() {
    stateChanged_ = SlotController::OnSlotStateChanged.Subscribe([this] { CheckSlots(); });
    slotClicked_ = SlotController::OnSlotClicked.Subscribe(this, &SlotManager::SelectLockedSlot);
}

// Panel slots take the first IDs, ground slots the next ones, each group in scene order.
void SlotManager::SetupSlots() {
    slotDict_.clear();
    slotList_.clear();
    panelSlots_.clear();
    spriteSlots_.clear();
    activeSlots_.clear();
    imageSlotParent_.GetComponentsInChildren(panelSlots_, true);
    spriteSlotParent_.GetComponentsInChildren(spriteSlots_, true);

    engine::Runtime& runtime = engine::Runtime::Current();
    engine::PreferenceStore& prefs = runtime.Prefs();
    for (const std::vector<SlotController*>* group : {&panelSlots_, &spriteSlots_}) {
        for (SlotController* slot : *group) {
            const int id = static_cast<int>(slotList_.size());
            SlotState state = SlotState::Free;
            if (!unlockAllSlots_) {
                const int saved = prefs.GetInt(SlotController::SaveKey(id),
                                               static_cast<int>(slot->DesignerState()));
                if (saved < static_cast<int>(SlotState::Hidden) ||
                    saved > static_cast<int>(SlotState::Occupied)) {
                    runtime.GetLog().Error("Saved \"" + SlotController::SaveKey(id) + "\" " +
                                           std::to_string(saved) +
                                           " is no slot state; the slot starts as designed");
                    state = slot->DesignerState();
                } else {
                    state = static_cast<SlotState>(saved);
                }
            }
            // What a slot held is restored by the tower and powerup rosters, which occupy it
            // again; a slot whose content is not restored must not stay taken by nothing.
            if (state == SlotState::Occupied) {
                state = SlotState::Free;
            }
            // Plots bought in play write their slots' states: the keys of the whole board are
            // made now.
            prefs.ReserveKey(SlotController::SaveKey(id));
            slotDict_[&slot->Object()] = slot;
            slotList_.push_back(slot);
            slot->Initialize(id, state);
            if (IsUsable(state)) {
                activeSlots_.push_back(slot);
            }
        }
    }
}

void SlotManager::SetupUnlocking() {
    engine::Runtime& runtime = engine::Runtime::Current();
    unlockSequence_.clear();
    for (int index : unlockSequenceIndices_) {
        if (index < 0 || index >= static_cast<int>(spriteSlots_.size())) {
            runtime.GetLog().Error("SlotManager: the unlock sequence names no ground slot " +
                                   std::to_string(index));
            continue;
        }
        unlockSequence_.push_back(spriteSlots_[static_cast<size_t>(index)]);
    }
    maxLockedIndex_ = static_cast<int>(unlockSequence_.size());
    // The first purchase writes both; a fresh game has neither.
    runtime.Prefs().ReserveKey(CurrentLockedIndexKey);
    runtime.Prefs().ReserveKey(SlotPriceKey);
    currentLockedIndex_ =
        unlockAllSlots_
            ? maxLockedIndex_
            : std::clamp(runtime.Prefs().GetInt(CurrentLockedIndexKey, 0), 0, maxLockedIndex_);
    nextWait_ = engine::Wait{settings_.showNextLockedDelay, engine::TimeStream::Unscaled};
}

// The free powerup place is the first free panel slot; the free tower place the same, or, with
// the panel full, the first ground slot without a tower. The count is every such place.
void SlotManager::CheckSlots() {
    freeTowerSlotCount_ = 0;
    SlotController* candidate = nullptr;
    for (SlotController* slot : panelSlots_) {
        if (slot->State() == SlotState::Free) {
            ++freeTowerSlotCount_;
            if (candidate == nullptr) {
                candidate = slot;
            }
        }
    }
    SetFreePowerupSlot(candidate);
    for (SlotController* slot : spriteSlots_) {
        const bool noTower = slot->State() == SlotState::Free ||
                             (slot->State() == SlotState::Occupied && slot->Tower() == nullptr);
        if (noTower) {
            ++freeTowerSlotCount_;
            if (candidate == nullptr) {
                candidate = slot;
            }
        }
    }
    SetFreeTowerSlot(candidate);
    OnFreeTowerSlotCountChanged.Raise(freeTowerSlotCount_);
}

void SlotManager::SetFreeTowerSlot(SlotController* slot) {
    if (slot != freeTowerSlot_) {
        freeTowerSlot_ = slot;
        OnFreeTowerSlotChanged.Raise(slot);
    }
}

void SlotManager::SetFreePowerupSlot(SlotController* slot) {
    if (slot != freePowerupSlot_) {
        freePowerupSlot_ = slot;
        OnFreePowerupSlotChanged.Raise(slot);
    }
}

void SlotManager::SetupSlotPrice() {
    engine::Runtime& runtime = engine::Runtime::Current();
    priceText_.reserve(DecimalText::kMaxLength);
    const std::string fallback = DecimalText::Write(balance_.slotBasePrice);
    const std::string text = runtime.Prefs().GetString(SlotPriceKey, fallback);
    std::optional<double> saved = DecimalText::Read(text);
    // Only this class writes the key, and never a negative price; a damaged text would make
    // plots free or unbuyable, and the base price is the better guess.
    if (!saved || *saved < 0.0) {
        runtime.GetLog().Error("Saved \"SlotPrice\" \"" + text + "\" is not a price; using " +
                               fallback);
        saved = balance_.slotBasePrice;
    }
    decimalPrice_ = *saved;
    slotPrice_ = Utils::RoundToMultipleOfFive(decimalPrice_);
    OnSlotPriceChanged.Raise(slotPrice_);
}

// The price compounds on its unrounded value; only the shown price is rounded.
void SlotManager::IncreaseSlotPrice() {
    decimalPrice_ *= static_cast<double>(balance_.GetSlotPriceMultiplier(currentLockedIndex_));
    DecimalText::Write(decimalPrice_, priceText_);
    engine::Runtime::Current().Prefs().SetString(SlotPriceKey, priceText_);
    slotPrice_ = Utils::RoundToMultipleOfFive(decimalPrice_);
    OnSlotPriceChanged.Raise(slotPrice_);
}

void SlotManager::CheckSave(SaveCheck& check, const std::vector<SlotState>& designerStates,
                            const std::vector<int>& unlockSequence, const BalanceSettings& balance,
                            bool unlockAllSlots) {
    const int slotCount = static_cast<int>(designerStates.size());
    std::vector<SlotState> states = designerStates;
    for (int id = 0; id < slotCount; ++id) {
        const std::optional<int> saved = check.Int(SlotController::SaveKey(id));
        if (!saved) {
            continue;
        }
        if (*saved < static_cast<int>(SlotState::Hidden) ||
            *saved > static_cast<int>(SlotState::Occupied)) {
            check.Problem("\"" + SlotController::SaveKey(id) + "\" is " + std::to_string(*saved) +
                          ", not a slot state");
            continue;
        }
        if (!unlockAllSlots) {
            states[static_cast<size_t>(id)] = static_cast<SlotState>(*saved);
        }
    }
    const auto holds = [&check](int id) {
        return std::count(check.towerSlots.begin(), check.towerSlots.end(), id) > 0 ||
               std::count(check.powerupSlots.begin(), check.powerupSlots.end(), id) > 0;
    };
    check.openSlots = 0;
    int bought = 0;
    for (int id = 0; id < slotCount; ++id) {
        const SlotState state = unlockAllSlots ? SlotState::Free : states[static_cast<size_t>(id)];
        const SlotState saved = states[static_cast<size_t>(id)];
        if (holds(id) && saved != SlotState::Occupied) {
            check.Problem("slot " + std::to_string(id) +
                          " holds a saved tower or powerup but is not saved Occupied");
        } else if (!holds(id) && saved == SlotState::Occupied &&
                   check.Has(SlotController::SaveKey(id))) {
            check.Problem("slot " + std::to_string(id) +
                          " is saved Occupied but no saved tower or powerup stands on it");
        }
        if (IsUsable(state)) {
            ++check.openSlots;
            const SlotState designed = designerStates[static_cast<size_t>(id)];
            bought += designed == SlotState::Hidden || designed == SlotState::Locked;
        }
    }
    if (unlockAllSlots) {
        return;
    }
    // Each purchase claims the next plot of the sequence, and only a claimed plot is shown.
    const int sequenceLength = static_cast<int>(unlockSequence.size());
    const int claimed = check.Int(CurrentLockedIndexKey).value_or(0);
    if (claimed != std::min(bought, sequenceLength)) {
        check.Problem("\"CurrentLockedIndex\" is " + std::to_string(claimed) + " after " +
                      std::to_string(bought) + " plots bought");
    }
    for (int i = std::clamp(claimed, 0, sequenceLength); i < sequenceLength; ++i) {
        const int id = unlockSequence[static_cast<size_t>(i)];
        if (id >= 0 && id < slotCount && states[static_cast<size_t>(id)] != SlotState::Hidden) {
            check.Problem("slot " + std::to_string(id) + " is shown, but the plots are claimed " +
                          "only up to " + std::to_string(claimed));
        }
    }
    // The price compounds at every purchase with the multiplier at the claims made before it.
    double expected = balance.slotBasePrice;
    for (int j = 0; j < bought; ++j) {
        expected *=
            static_cast<double>(balance.GetSlotPriceMultiplier(std::min(j, sequenceLength)));
    }
    const std::optional<std::string> text = check.Text(SlotPriceKey);
    if (!text) {
        if (bought > 0) {
            check.Problem("\"SlotPrice\" is not saved after " + std::to_string(bought) +
                          " plots bought");
        }
        return;
    }
    const std::optional<double> price = DecimalText::Read(*text);
    if (!price || !std::isfinite(*price) || *price < 0.0) {
        check.Problem("\"SlotPrice\" \"" + *text + "\" is not a price");
    } else if (std::fabs(*price - expected) > 1e-9 * std::max(1.0, std::fabs(expected))) {
        check.Problem("\"SlotPrice\" is " + *text + " after " + std::to_string(bought) +
                      " plots bought, where play makes it " + DecimalText::Write(expected));
    }
}

SlotController* SlotManager::GetController(const engine::SceneObject& target) const {
    auto found = slotDict_.find(&target);
    return found != slotDict_.end() ? found->second : nullptr;
}

SlotController* SlotManager::GetController(int id) const {
    if (id < 0 || id >= SlotCount()) {
        engine::Runtime::Current().GetLog().Error("SlotManager: no slot with ID " +
                                                  std::to_string(id));
        return nullptr;
    }
    return slotList_[static_cast<size_t>(id)];
}

// A bought plot stays Locked while its unlock animation plays; it is no longer for sale.
bool SlotManager::IsForSale(const SlotController* slot) const {
    return slot != nullptr && slot->State() == SlotState::Locked && !slot->Animator().IsUnlocking();
}

void SlotManager::SelectLockedSlot(SlotController* slot) {
    if (!IsForSale(slot)) {
        return;
    }
    selected_ = slot;
    if (ViewManager* views = ViewManager::Instance()) {
        views->Open(ViewType::BuyPlot);
    }
}

// A purchase without a plot that is still for sale charges nothing: the money would be gone
// with nothing bought.
void SlotManager::BuySlot() {
    if (!IsForSale(selected_)) {
        selected_ = nullptr;
        return;
    }
    if (Coins::MoneyManager* money = Coins::MoneyManager::Instance()) {
        money->SubtractValue(slotPrice_);
    }
    ++plotsBought_;
    UnlockSlot();
}

// The bought plot is a drag target at once, though it turns Free only when its unlock
// animation ends.
void SlotManager::UnlockSlot() {
    if (selected_ == nullptr) {
        return;
    }
    activeSlots_.push_back(selected_);
    selected_->Unlock();
    selected_ = nullptr;
    IncreaseSlotPrice();
    ShowNextLockedSlot();
}

// Each purchase claims the next plot of the sequence at once and reveals it after the wait, so
// purchases within one wait reveal different plots and never run past the sequence's end. The
// claim is saved before the wait; a game quit during the wait reveals the plot at its next start
// (RevealOwedPlots).
void SlotManager::ShowNextLockedSlot() {
    if (currentLockedIndex_ >= maxLockedIndex_) {
        return;
    }
    SlotController& slot = *unlockSequence_[static_cast<size_t>(currentLockedIndex_)];
    ++currentLockedIndex_;
    engine::Runtime::Current().Prefs().SetInt(CurrentLockedIndexKey, currentLockedIndex_);
    StartRoutine(NextLockedRoutine(slot));
}

engine::Routine SlotManager::NextLockedRoutine(SlotController& slot) {
    co_await engine::WaitFor{nextWait_};
    slot.ChangeState(SlotState::Locked);
    slot.Show();
}

void SlotManager::RevealOwedPlots() {
    for (int i = 0; i < currentLockedIndex_; ++i) {
        SlotController& slot = *unlockSequence_[static_cast<size_t>(i)];
        if (slot.State() == SlotState::Hidden) {
            slot.ChangeState(SlotState::Locked);
            slot.Show();
        }
    }
}

void SlotManager::SetTowerDraggableOnAll(bool set) {
    for (SlotController* slot : activeSlots_) {
        slot->SetTowerDraggable(set);
    }
}

void SlotManager::SetPowerupDraggableOnAll(bool set) {
    for (SlotController* slot : activeSlots_) {
        slot->SetPowerupDraggable(set);
    }
}

void SlotManager::SetClickableOnAll(bool set) {
    for (SlotController* slot : slotList_) {
        slot->SetClickable(set);
    }
}
