// A design-time report of the balance: walks the waves from 1 to a target wave with the game's
// own cycle, count and growth formulas and writes, per wave, the basic enemy's health and value,
// the tower price and the income of the wave. Driven by a designer or the `balance` command; it
// has no effect on play.
#pragma once

#include <string>
#include <vector>

#include "game/Systems/BalanceSettings.h"

class BalanceTester {
public:
    explicit BalanceTester(const BalanceSettings& balance) : balance_(balance) {}

    int targetWave = 1;

    void ResetWave() { targetWave = 1; }
    void IncreaseWave() { ++targetWave; }
    // The report lines, five per wave, in rich text as the design tools show them.
    std::vector<std::string> BuildInfo() const;
    // Writes BuildInfo to the runtime's log as information lines.
    void PrintInfo() const;

private:
    const BalanceSettings& balance_;
};
