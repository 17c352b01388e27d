// One entry of the unlock list: a powerup and the wave at whose first start it drops.
#pragma once

#include "game/Powerups/PowerupType.h"

namespace Powerups {

struct PowerupUnit {
    int wave = 1;
    PowerupType type = PowerupType::None;

    int UnlockWave() const { return wave; }
    PowerupType Type() const { return type; }
};

}  // namespace Powerups
