// The looks of one regular enemy family (basic or small) that the current wave may bring: each
// designer entry joins the list when the wave reaches its unlock wave and leaves it again when
// the player falls back below it. The wave loop keeps one per family, updates it before every
// wave's spawning and draws a look for every regular place.
#pragma once

#include <vector>

#include "game/Enemy/EnemyVariation.h"

class EnemyStats;

class EnemyLookList {
public:
    // Copies the designer entries, each pointed at the family's live stats and locked. `stats`
    // must outlive the list.
    EnemyLookList(const std::vector<EnemyVariation>& entries, EnemyStats& stats);
    EnemyLookList(const EnemyLookList&) = delete;
    EnemyLookList& operator=(const EnemyLookList&) = delete;

    // Walks the entries in designer order, relocking those above `wave` and unlocking those at
    // or below it; the list keeps the order of unlocking.
    void Update(int wave);

    int Count() const { return static_cast<int>(unlocked_.size()); }
    const std::vector<const EnemyVariation*>& Unlocked() const { return unlocked_; }
    // A look drawn uniformly from the unlocked ones; nullptr when none is unlocked.
    const EnemyVariation* Choose() const;

private:
    // Sized once, so the list's pointers stay valid.
    std::vector<EnemyVariation> entries_;
    std::vector<const EnemyVariation*> unlocked_;
};
