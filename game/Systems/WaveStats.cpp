/*
 * Holds one live record per enemy kind and brings them all to a wave by two routes. IncreaseAll
 * builds on the current values, so skipping or repeating a wave would leave them wrong, while
 * SkipAll starts from the balance's base records.
 */
#include "game/Systems/WaveStats.h"

#include "game/Systems/BalanceSettings.h"

WaveStats::WaveStats(const BalanceSettings& balance)
    : balance_(balance),
      basic_(EnemyStats::CreateRegularStats(balance.basicEnemyStats)),
      small_(EnemyStats::CreateRegularStats(balance.smallEnemyStats)),
      hazmatClone_(EnemyStats::CreateRegularStats(balance.hazmatCloneStats)) {
    bosses_.reserve(balance.bossList.size());
    for (const EnemyStats& boss : balance.bossList) {
        bosses_.push_back(EnemyStats::CreateBossStats(boss));
    }
}

void WaveStats::IncreaseAll(int wave) {
    balance_.IncreaseStatsToWave(basic_, wave);
    balance_.IncreaseStatsToWave(small_, wave);
    for (EnemyStats& boss : bosses_) {
        balance_.IncreaseStatsToWave(boss, wave);
    }
    balance_.IncreaseStatsToWave(hazmatClone_, wave);
}

void WaveStats::SkipAll(int wave) {
    balance_.ScaleStatsToWave(basic_, balance_.basicEnemyStats, wave);
    balance_.ScaleStatsToWave(small_, balance_.smallEnemyStats, wave);
    // One index serves both lists because the constructor copied the bosses in list order.
    for (size_t i = 0; i < bosses_.size(); ++i) {
        balance_.ScaleStatsToWave(bosses_[i], balance_.bossList[i], wave);
    }
    balance_.ScaleStatsToWave(hazmatClone_, balance_.hazmatCloneStats, wave);
}
