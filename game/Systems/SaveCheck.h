// A saved game held against what play can leave in the store. Each owner of saved keys checks
// its own keys through one of these (TowerManager::CheckSave, SlotManager::CheckSave, ...), so the
// rules live beside the code that writes them; the owners run in the boot order and leave what
// later owners need (which slots hold something). A check reads a snapshot of the entries and
// never the running game, so it serves the command-line tool, the import of a save and tests that
// look at the store after every frame.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/storage/PreferenceStore.h"

class SaveCheck {
public:
    explicit SaveCheck(std::vector<engine::PreferenceEntry> entries);

    // The value of a key, or nothing when the key is not saved. A key saved with another kind or
    // an unreadable value is a problem (reported once) and reads as not saved.
    std::optional<int> Int(std::string_view key);
    std::optional<float> Float(std::string_view key);
    std::optional<std::string> Text(std::string_view key);
    bool Has(std::string_view key) const;

    void Problem(std::string line);
    const std::vector<std::string>& Problems() const { return problems_; }
    bool Ok() const { return problems_.empty(); }

    // What the owners found that later owners check against: the slots that saved towers and
    // saved powerups stand on, and how many slots are open.
    std::vector<int> towerSlots;
    std::vector<int> powerupSlots;
    // Slots saved Free or Occupied (every slot open on a board that opens them all).
    int openSlots = 0;

private:
    const engine::PreferenceEntry* Find(std::string_view key, std::string_view kind);

    std::unordered_map<std::string, engine::PreferenceEntry> entries_;
    std::vector<std::string> reported_;
    std::vector<std::string> problems_;
};
