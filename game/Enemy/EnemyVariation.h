// One look of a regular enemy family (a skin) and the first wave that may bring it. Entries of
// the basic and small lists of BalanceSettings; the wave loop marks them unlocked as the wave
// passes their unlock wave and points them at the family's live stats.
#pragma once

#include <string>

#include "game/Enemy/EnemyStats.h"

class EnemyVariation {
public:
    int unlockWave = 1;
    std::string skinName;

    bool Unlocked() const { return unlocked_; }
    // The live stats of the family, owned by the wave loop; null until it sets them.
    EnemyStats* Stats() const { return stats_; }
    void SetUnlocked(bool unlocked) { unlocked_ = unlocked; }
    void SetStats(EnemyStats* stats) { stats_ = stats; }

private:
    bool unlocked_ = false;
    EnemyStats* stats_ = nullptr;
};
