/*
 * Turns the board's designer data into slot states, IDs and counts, then hands one SaveCheck to
 * each owner of saved data in turn. The slot list is built first because its length sets the
 * limits given to the towers, powerups and drops.
 */
#include "game/Scene/SavedGameCheck.h"

#include "game/Coins/MoneyManager.h"
#include "game/Drops/DropManager.h"
#include "game/Powerups/PowerupManager.h"
#include "game/Scene/GameContent.h"
#include "game/Slot/SlotManager.h"
#include "game/Slot/SlotSettings.h"
#include "game/Systems/WaveManager.h"
#include "game/Tower/TowerManager.h"
#include "game/UI/Settings/LanguageSelector.h"
#include "game/UI/Settings/SoundSettings.h"

namespace {

SlotState StartState(BoardLayout::SlotStart start) {
    // Converts by number, not by name: matching states must have equal values in both enums, or a
    // slot would start in another state.
    return static_cast<SlotState>(static_cast<int>(start));
}

}  // namespace

SaveCheck SavedGameCheck::Run(std::vector<engine::PreferenceEntry> entries,
                              const GameContent& content) {
    // Slot IDs as the board numbers them: the panel's slots first, then the ground slots.
    const BoardLayout& board = content.board;
    std::vector<SlotState> designerStates;
    for (const BoardLayout::PanelSlot& slot : board.panelSlots) {
        designerStates.push_back(StartState(slot.start));
    }
    const int firstGround = static_cast<int>(designerStates.size());
    for (const BoardLayout::GroundSlot& slot : board.groundSlots) {
        designerStates.push_back(StartState(slot.start));
    }
    std::vector<int> unlockSequence;
    for (int index : board.unlockSequence) {
        // The layout counts these entries within the ground slots alone. With 5 panel slots, entry
        // 2 becomes ID 7.
        unlockSequence.push_back(firstGround + index);
    }
    const int slotCount = static_cast<int>(designerStates.size());

    SaveCheck check(std::move(entries));
    WaveManager::CheckSave(check);
    Coins::MoneyManager::CheckSave(check);
    // One box per board slot and one per entry of the powerups' unlock list, as the drops' pool.
    const int powerupCount = static_cast<int>(content.powerupBalance.powerupList.size());
    TowerManager::CheckSave(check, slotCount);
    Powerups::PowerupManager::CheckSave(check, slotCount, powerupCount);
    SlotManager::CheckSave(check, designerStates, unlockSequence, content.balance,
                           content.slotSettings.unlockAllSlots);
    // With 15 slots and 6 powerup entries the limit is 21 boxes.
    Drops::DropManager::CheckSave(check, slotCount + powerupCount);
    UI::Settings::SoundSettings::CheckSave(check);
    UI::Settings::LanguageSelector::CheckSave(check);
    return check;
}
