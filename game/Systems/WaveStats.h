// The live stats of every enemy kind for the wave being played: basic, small, each boss in the
// order of the boss list, and the Hazmat clone. The wave loop owns one and rescales it as the
// wave changes; every active enemy of a kind refers to its one record, so the records never move.
#pragma once

#include <vector>

#include "game/Enemy/EnemyStats.h"

class BalanceSettings;

class WaveStats {
public:
    // Records at wave 1, made from the balance's base records; the balance must outlive this.
    explicit WaveStats(const BalanceSettings& balance);
    WaveStats(const WaveStats&) = delete;
    WaveStats& operator=(const WaveStats&) = delete;

    EnemyStats& Basic() { return basic_; }
    EnemyStats& Small() { return small_; }
    EnemyStats& HazmatClone() { return hazmatClone_; }
    // The boss of that place in the boss list.
    EnemyStats& Boss(int index) { return bosses_[static_cast<size_t>(index)]; }
    int BossCount() const { return static_cast<int>(bosses_.size()); }

    // One wave up: every record was at `wave` - 1 and becomes that of `wave`.
    void IncreaseAll(int wave);
    // Every record recomputed from its base record for `wave` (after a fall back or a jump).
    void SkipAll(int wave);

private:
    const BalanceSettings& balance_;
    EnemyStats basic_;
    EnemyStats small_;
    // Sized once, so the records keep their addresses.
    std::vector<EnemyStats> bosses_;
    EnemyStats hazmatClone_;
};
