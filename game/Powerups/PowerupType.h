// What a tower's bullets carry and what kind of hit an enemy takes. Saved and written in content
// as its integer value. Deflect is only the kind of a hit that a Cop turned away, never a
// powerup on the board.
#pragma once

namespace Powerups {

enum class PowerupType { None = 0, Poison = 1, Freeze = 2, AreaDamage = 3, Deflect = 4 };

}  // namespace Powerups
