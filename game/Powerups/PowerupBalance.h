// The designers' unlock list of the powerups (content/settings/PowerupBalance.json): which
// powerup drops at the first start of which wave, in order. Entry 0 is the first powerup, the
// one that waits for a free panel place and starts the powerup lesson. PowerupManager reads it
// and makes one powerup object per entry.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Result.h"
#include "game/Powerups/PowerupUnit.h"

namespace Powerups {

struct PowerupBalance {
    std::vector<PowerupUnit> powerupList;

    // In the file: {"powerupList": [{"type": "Poison", "wave": 4}, ...]}. A type must be one
    // that comes in a box (Poison, Freeze or AreaDamage) and a wave at least 1.
    static engine::Result<PowerupBalance> Load(const std::filesystem::path& contentDirectory);
};

}  // namespace Powerups
