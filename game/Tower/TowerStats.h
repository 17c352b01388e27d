// The numbers of one tower tier: its look and barrels, its damage and its fire period. The
// tower roster creates one record per tier, in order, and keeps them for the whole game, so
// towers, boxes and buttons may hold pointers to them.
#pragma once

#include <limits>

class TowerSetup;

// Tiers have no top in play; the int that counts them does. A merge makes the next tier, so two
// towers of this tier do not merge, and a saved tier is good up to here.
inline constexpr int kMaxTowerTier = std::numeric_limits<int>::max();

struct TowerStats {
    int tier = 1;
    const TowerSetup* setup = nullptr;
    double damage = 0.0;
    // Seconds between two shots of one barrel.
    float timeLength = 1.0f;
    // Index of the setup in the roster's look list: selects the look and its picture.
    int skinID = 0;
};
