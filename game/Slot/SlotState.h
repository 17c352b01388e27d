// Where a board slot stands: not shown, a plot for sale, usable and empty, or holding a tower,
// a powerup or both. Saved as its integer value under "Slot{id}".
#pragma once

#include <cstdint>

enum class SlotState : int32_t {
    Hidden = 0,
    Locked = 1,
    Free = 2,
    Occupied = 3,
};
