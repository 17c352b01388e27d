// The board: every slot, numbered panel first, then ground; the first free place for a tower
// and for a powerup and the number of free tower places; the reveal of locked plots after each
// purchase and the compounding plot price. A system manager, initialized by the boot order
// before the managers that place towers, powerups and drops.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/Slot/SlotState.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/Manager.h"

class BalanceSettings;
class SaveCheck;
class SlotController;
struct SlotSettings;

namespace engine {
class SceneObject;
}

class SlotManager : public Manager {
public:
    // Saved keys, owned here; each slot's "Slot{id}" is its controller's (SlotController::SaveKey).
    static constexpr const char* CurrentLockedIndexKey = "CurrentLockedIndex";
    static constexpr const char* SlotPriceKey = "SlotPrice";

    static inline SessionEvent<SlotController*> OnFreeTowerSlotChanged;
    static inline SessionEvent<SlotController*> OnFreePowerupSlotChanged;
    static inline SessionEvent<int> OnFreeTowerSlotCountChanged;
    static inline SessionEvent<double> OnSlotPriceChanged;

    // The slots are the SlotController components under the two parents (inactive ones too);
    // `unlockSequence` names ground slots (indices among the ground slots) in reveal order.
    SlotManager(engine::SceneObject& spriteSlotParent, engine::SceneObject& imageSlotParent,
                const BalanceSettings& balance, const SlotSettings& settings,
                std::vector<int> unlockSequence, bool unlockAllSlots);
    ~SlotManager() override;

    static SlotManager* Instance() { return instance_; }

    void Initialize() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    int FreeTowerSlotCount() const { return freeTowerSlotCount_; }
    SlotController* FreeTowerSlot() const { return freeTowerSlot_; }
    SlotController* FreePowerupSlot() const { return freePowerupSlot_; }
    const std::vector<SlotController*>& ActiveSlots() const { return activeSlots_; }
    int SlotCount() const { return static_cast<int>(slotList_.size()); }
    double SlotPrice() const { return slotPrice_; }
    // Plots bought since the game started, for the run report.
    int PlotsBought() const { return plotsBought_; }
    SlotController* Selected() const { return selected_; }

    // The saved board against what play saves, for a board whose slots start in `designerStates`
    // (by slot ID) and reveal `unlockSequence` (slot IDs) in order: every "Slot{id}" a slot state,
    // the slots of saved towers and powerups Occupied and every Occupied slot holding one, and,
    // unless the board opens every slot, the plots bought matching "CurrentLockedIndex" (one plot
    // claimed per purchase), no plot shown past it, and "SlotPrice" the base price compounded
    // once per purchase. Runs after the towers' and powerups' checks; counts the open slots.
    static void CheckSave(SaveCheck& check, const std::vector<SlotState>& designerStates,
                          const std::vector<int>& unlockSequence, const BalanceSettings& balance,
                          bool unlockAllSlots);

    SlotController* GetController(const engine::SceneObject& target) const;
    // Null (with one error line) for an ID outside the board.
    SlotController* GetController(int id) const;

    void SelectLockedSlot(SlotController* slot);
    void BuySlot();

    void SetTowerDraggableOnAll(bool set);
    void SetPowerupDraggableOnAll(bool set);
    void SetClickableOnAll(bool set);

private:
    void Subscribe();
    void SetupSlots();
    void SetupUnlocking();
    void CheckSlots();
    void SetFreeTowerSlot(SlotController* slot);
    void SetFreePowerupSlot(SlotController* slot);
    void SetupSlotPrice();
    void IncreaseSlotPrice();
    bool IsForSale(const SlotController* slot) const;
    void UnlockSlot();
    void ShowNextLockedSlot();
    void RevealOwedPlots();
    engine::Routine NextLockedRoutine(SlotController& slot);

    static inline SessionValue<SlotManager*> instance_{nullptr};

    engine::SceneObject& spriteSlotParent_;
    engine::SceneObject& imageSlotParent_;
    const BalanceSettings& balance_;
    const SlotSettings& settings_;
    std::vector<int> unlockSequenceIndices_;
    bool unlockAllSlots_;

    int freeTowerSlotCount_ = 0;
    SlotController* freeTowerSlot_ = nullptr;
    SlotController* freePowerupSlot_ = nullptr;
    std::vector<SlotController*> activeSlots_;
    std::vector<SlotController*> unlockSequence_;
    int currentLockedIndex_ = 0;
    int maxLockedIndex_ = 0;
    SlotController* selected_ = nullptr;
    double decimalPrice_ = 0.0;
    double slotPrice_ = 0.0;
    // The saved form of the price, written in place at each purchase.
    std::string priceText_;
    int plotsBought_ = 0;
    std::vector<SlotController*> panelSlots_;
    std::vector<SlotController*> spriteSlots_;
    std::vector<SlotController*> slotList_;
    std::unordered_map<const engine::SceneObject*, SlotController*> slotDict_;
    engine::Wait nextWait_;
    engine::ScopedConnection stateChanged_;
    engine::ScopedConnection slotClicked_;
};
