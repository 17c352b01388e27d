// The numbers of one tower tier: its look and barrels, its damage and its fire period. The
// tower roster creates one record per tier, in order, and keeps them for the whole game, so
// towers, boxes and buttons may hold pointers to them.
#pragma once

class TowerSetup;

struct TowerStats {
    int tier = 1;
    const TowerSetup* setup = nullptr;
    double damage = 0.0;
    // Seconds between two shots of one barrel.
    float timeLength = 1.0f;
    // Index of the setup in the roster's look list: selects the look and its picture.
    int skinID = 0;
};
