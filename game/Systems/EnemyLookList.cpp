/*
 * Keeps its own copies of the entries and a list of pointers to the ones the wave has unlocked,
 * from which a look is drawn at random.
 */
#include "game/Systems/EnemyLookList.h"

#include <algorithm>

#include "engine/core/Runtime.h"

EnemyLookList::EnemyLookList(const std::vector<EnemyVariation>& entries, EnemyStats& stats)
    : entries_(entries) {
    for (EnemyVariation& entry : entries_) {
        entry.SetStats(&stats);
        entry.SetUnlocked(false);
    }
    unlocked_.reserve(entries_.size());
}

void EnemyLookList::Update(int wave) {
    for (EnemyVariation& entry : entries_) {
        if (entry.Unlocked() && wave < entry.unlockWave) {
            unlocked_.erase(std::find(unlocked_.begin(), unlocked_.end(), &entry));
            entry.SetUnlocked(false);
        } else if (!entry.Unlocked() && wave >= entry.unlockWave) {
            // Appended, so with unlock waves 5 then 3, reaching wave 3 and later wave 5 lists the
            // second entry first.
            unlocked_.push_back(&entry);
            entry.SetUnlocked(true);
        }
    }
}

const EnemyVariation* EnemyLookList::Choose() const {
    if (unlocked_.empty()) {
        return nullptr;
    }
    // The upper bound is exclusive: three unlocked looks give index 0, 1 or 2.
    const int index = engine::Runtime::Current().GetRandom().Range(0, Count());
    return unlocked_[static_cast<size_t>(index)];
}
