/*
 * Builds a wave-by-wave table of enemy stats, tower price and income from the balance formulas and
 * writes it to the log. One enemy record is carried through the loop and grown a step per wave, so
 * the loop has to start at wave 1 and visit every wave.
 */
#include "game/Systems/BalanceTester.h"

#include "engine/core/Runtime.h"
#include "game/Tools/Utils.h"

std::vector<std::string> BalanceTester::BuildInfo() const {
    std::vector<std::string> lines;
    EnemyStats basic = EnemyStats::CreateRegularStats(balance_.basicEnemyStats);
    for (int wave = 1; wave <= targetWave; ++wave) {
        const float progress = balance_.GetCycleValues(wave).progress;
        // Regular enemies only: a boss wave's boss pays through its own payout.
        const int enemyCount = balance_.CalculateEnemyCount(wave, progress);
        // Wave 1 shows the base record unscaled.
        if (wave > 1) {
            balance_.IncreaseStatsToWave(basic, wave);
        }
        // Kept unrounded so the line can show both forms; the rounded one matches GetTowerPrice
        // for the same value.
        const double towerPrice = basic.value * static_cast<double>(balance_.towerPriceRatio);
        lines.push_back("<size=12><b>Wave " + std::to_string(wave) + "</b></size>");
        lines.push_back("<color=lightblue>Enemy Health: </color>" +
                        Utils::FormatFixed(basic.health, 4));
        lines.push_back("<color=lightblue>Enemy Value: </color>" +
                        Utils::FormatFixed(basic.value, 4));
        lines.push_back("<color=lightblue>Tower Price: </color>" +
                        Utils::FormatFixed(towerPrice, 4) + " (" +
                        Utils::FormatMoney(Utils::RoundToMultipleOfFive(towerPrice)) + ")");
        // Income assumes every regular enemy is killed: 8 enemies worth 4 make 32.
        lines.push_back("<color=lightblue>Income: </color>" +
                        Utils::FormatMoney(basic.value * static_cast<double>(enemyCount)));
    }
    return lines;
}

void BalanceTester::PrintInfo() const {
    engine::Log& log = engine::Runtime::Current().GetLog();
    for (const std::string& line : BuildInfo()) {
        log.Info(line);
    }
}
