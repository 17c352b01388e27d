// A whole saved game checked against its owners' rules, in the boot order, for the board and
// balance of the given content: what `tierfall save check` reports, what an imported save must
// pass, and what tests hold the store to after every frame.
#pragma once

#include <vector>

#include "engine/storage/PreferenceStore.h"
#include "game/Systems/SaveCheck.h"

class GameContent;

class SavedGameCheck {
public:
    static SaveCheck Run(std::vector<engine::PreferenceEntry> entries, const GameContent& content);
};
