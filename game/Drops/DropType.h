// What a drop box holds: a bought tower or an unlocked powerup. Saved as its integer value in
// the drop list ("DropType{i}"), so the numbers never change.
#pragma once

namespace Drops {

enum class DropType : int { Tower = 0, Powerup = 1 };

}  // namespace Drops
