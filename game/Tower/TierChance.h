// The chances that a bought tower comes above the current tier: entry i is the chance in percent
// of i tiers above, with more entries coming into play as the waves go from startAtWave to the
// chaos start. A settings asset (content/settings/TierChance.json) that BalanceSettings names;
// the tower roster draws from it on every purchase.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"

class TierChance {
public:
    static constexpr const char* TotalChanceError =
        "<b><color=red>✗</color> Total Chance must be 100%</b> !";

    std::vector<float> probability;
    int startAtWave = 1;
    // For the designers only: the total of `probability` as "{0}%".
    std::string totalChance;

    // The tier of a bought tower. Chances that do not total 100 log TotalChanceError and give
    // tier 1, as the game has always treated that designer mistake.
    int GetRandomTier(int currentTier, int currentWave, int chaosStart) const;
    float Total() const;

    // A total other than 100 is not refused here: the game reports it at every draw.
    static engine::Result<TierChance> Load(const std::filesystem::path& file);
};
