#include "app/WaveTimeline.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "game/Coins/MoneyManager.h"
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Systems/WaveManager.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerManager.h"

void WaveTimeline::Observe(engine::Runtime& runtime) {
    const WaveManager* waves = WaveManager::Instance();
    if (waves == nullptr) {
        return;
    }
    const double now = runtime.GetTime().ScaledTime();
    const WaveManager::Counts& counts = waves->GetCounts();
    // The wave number has moved on by the time an outcome is counted, so the record keeps the
    // number it started with. Ends are handled before starts: a wave that ends and the next
    // that starts in one frame are two records in their order.
    if (counts.wavesCompleted > completed_) {
        completed_ = counts.wavesCompleted;
        Close(now, "completed");
    }
    if (counts.wavesFailed > failed_) {
        failed_ = counts.wavesFailed;
        Close(now, "failed");
    }
    if (counts.wavesStarted > started_) {
        started_ = counts.wavesStarted;
        // A wave restarted before it ended (a developer control) has no outcome of its own.
        open_ = WaveRecord{};
        open_->wave = waves->Wave();
        open_->boss = waves->IsBossWave(waves->Wave());
        open_->startTime = now;
    }
    if (open_ && open_->crossedBy.empty()) {
        for (const EnemyController* enemy : waves->SpawnedEnemies()) {
            if (enemy->Movement().Distance() >= EnemyMovement::LosePointDistance) {
                open_->crossedBy = enemy->SkinName();
                break;
            }
        }
    }
}

void WaveTimeline::Close(double now, const char* outcome) {
    if (!open_) {
        return;
    }
    WaveRecord record = std::move(*open_);
    open_.reset();
    record.endTime = now;
    record.outcome = outcome;
    if (record.outcome != "failed") {
        record.crossedBy.clear();
    }
    if (const Coins::MoneyManager* money = Coins::MoneyManager::Instance()) {
        record.money = money->ExactValue();
    }
    if (const TowerManager* towers = TowerManager::Instance()) {
        record.towers = static_cast<int>(towers->ActiveTowers().size());
        for (const TowerController* tower : towers->ActiveTowers()) {
            record.topTier = std::max(record.topTier, tower->Tier());
        }
        record.towerPrice = towers->TowerPrice();
    }
    waves_.push_back(std::move(record));
}
