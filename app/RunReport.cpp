/*
 * Gathers the state of a finished run into a plain struct, turns it into JSON text and writes that
 * to a file. Collect reads the clock and the wave, money and onboarding managers, then hands the
 * rest to CollectBoard. Each manager is looked up through its Instance and skipped when that is
 * null, so its fields keep their defaults. ToJson reads only the struct, so a report can still be
 * written once the game is gone.
 */
#include "app/RunReport.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "game/Bullet/BulletManager.h"
#include "game/Coins/MoneyManager.h"
#include "game/Drops/DropController.h"
#include "game/Drops/DropManager.h"
#include "game/Enemy/EnemyManager.h"
#include "game/Powerups/PowerupController.h"
#include "game/Powerups/PowerupManager.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Systems/Onboarding/OnboardingManager.h"
#include "game/Systems/Reward/RewardController.h"
#include "game/Systems/WaveManager.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerManager.h"
#include "game/UI/UIManager.h"

// The seed and the scene flag are passed in by the caller, not read from the runtime. The timeline
// is left empty here and has to be filled separately before the report is written.
RunReport RunReport::Collect(engine::Runtime& runtime, uint64_t seed, bool gameSceneLoaded) {
    RunReport report;
    const engine::Time& time = runtime.GetTime();
    report.seed = seed;
    report.frames = time.FrameCount();
    report.gameSeconds = time.ScaledTime();
    report.realSeconds = time.UnscaledTime();
    report.gameSceneLoaded = gameSceneLoaded;
    if (const WaveManager* waves = WaveManager::Instance()) {
        report.wave = waves->Wave();
        report.maxReachedWave = waves->MaxReachedWave();
        const WaveManager::Counts& counts = waves->GetCounts();
        report.wavesStarted = counts.wavesStarted;
        report.wavesCompleted = counts.wavesCompleted;
        report.wavesFailed = counts.wavesFailed;
        report.enemiesSpawned = counts.enemiesSpawned;
        report.enemiesKilled = counts.enemiesKilled;
        report.enemiesEscaped = counts.enemiesEscaped;
    }
    if (const Coins::MoneyManager* money = Coins::MoneyManager::Instance()) {
        report.money = money->ExactValue();
    }
    if (const OnboardingManager* onboarding = OnboardingManager::Instance()) {
        report.onboardingCompletedAt = onboarding->CompletedAt();
    }
    CollectBoard(report);
    return report;
}

// Appends to the towers, boxes and powerups lists without clearing them, so it needs a fresh
// report; a second call on the same one would list everything twice.
void RunReport::CollectBoard(RunReport& report) {
    if (const TowerManager* towers = TowerManager::Instance()) {
        for (const TowerController* tower : towers->ActiveTowers()) {
            // A tower that has no slot at this moment is still listed, with -1 as its slot ID.
            report.towers.push_back(
                {tower->Tier(), tower->Slot() != nullptr ? tower->Slot()->ID() : -1});
        }
        const TowerManager::Counts& counts = towers->GetCounts();
        report.towersBought = counts.towersBought;
        report.merges = counts.merges;
        report.swaps = counts.swaps;
        report.towersTrashed = counts.towersTrashed;
    }
    if (const Drops::DropManager* drops = Drops::DropManager::Instance()) {
        for (const Drops::DropController* drop : drops->ActiveDrops()) {
            // Active drops that cannot be clicked are left out, so this list can be shorter than
            // the drop manager's own.
            if (drop->IsClickable()) {
                const bool tower = drop->Type() == Drops::DropType::Tower;
                // Every type other than Tower is reported as "powerup", so a new drop type would
                // need its own case here.
                report.unopenedBoxes.push_back({tower ? "tower" : "powerup", drop->SavedData()});
            }
        }
        report.boxesOpened = drops->BoxesOpened();
    }
    if (const SlotManager* slots = SlotManager::Instance()) {
        report.plotPrice = slots->SlotPrice();
        report.plotsBought = slots->PlotsBought();
    }
    // The reward controller can be null even when the UI manager exists, so both are checked
    // before the count is read.
    if (const UIManager* ui = UIManager::Instance(); ui && ui->GetRewardController()) {
        report.rewardsCollected = ui->GetRewardController()->RewardsCollected();
    }
    if (const BulletManager* bullets = BulletManager::Instance()) {
        report.bulletsFired = bullets->BulletsFired();
        report.poweredBullets = bullets->PoweredBullets();
    }
    if (const EnemyManager* enemies = EnemyManager::Instance()) {
        const EnemyManager::EffectHits& hits = enemies->GetEffectHits();
        // Filled by position, and all three are ints: reordering the fields of EffectHits would
        // swap the counts without a compile error.
        report.effectHits = {hits.poison, hits.freeze, hits.areaDamage};
    }
    if (const Powerups::PowerupManager* powerups = Powerups::PowerupManager::Instance()) {
        for (const Powerups::PowerupController* powerup : powerups->ActivePowerups()) {
            // The type goes out as the enum's number, so renumbering the enum changes what reports
            // say.
            report.powerups.push_back({static_cast<int>(powerup->Type()),
                                       powerup->Slot() != nullptr ? powerup->Slot()->ID() : -1});
        }
        report.powerupBoxesDropped = powerups->BoxesDropped();
        report.powerupsPlaced = powerups->PowerupsPlaced();
    }
}

// Keys come out in the order they are first assigned, so moving a line here changes the text of
// the report.
std::string RunReport::ToJson() const {
    // Ordered keys keep two reports of the same seed byte-identical.
    nlohmann::ordered_json json;
    json["seed"] = seed;
    json["frames"] = frames;
    json["gameSeconds"] = gameSeconds;
    json["realSeconds"] = realSeconds;
    json["gameSceneLoaded"] = gameSceneLoaded;
    json["wave"] = wave;
    json["maxReachedWave"] = maxReachedWave;
    json["money"] = money;
    json["wavesStarted"] = wavesStarted;
    json["wavesCompleted"] = wavesCompleted;
    json["wavesFailed"] = wavesFailed;
    json["enemiesSpawned"] = enemiesSpawned;
    json["enemiesKilled"] = enemiesKilled;
    json["enemiesEscaped"] = enemiesEscaped;
    // Creating the array first makes an empty board print as [] instead of leaving the key out;
    // the other lists do the same.
    json["towers"] = nlohmann::ordered_json::array();
    for (const Tower& tower : towers) {
        // A braced list of pairs that each start with a string becomes an object: tier 3 in slot 5
        // gives {"tier": 3, "slot": 5}.
        json["towers"].push_back({{"tier", tower.tier}, {"slot", tower.slot}});
    }
    json["unopenedBoxes"] = nlohmann::ordered_json::array();
    for (const Box& box : unopenedBoxes) {
        json["unopenedBoxes"].push_back({{"kind", box.kind}, {"data", box.data}});
    }
    json["plotPrice"] = plotPrice;
    json["towersBought"] = towersBought;
    json["boxesOpened"] = boxesOpened;
    json["merges"] = merges;
    json["swaps"] = swaps;
    json["towersTrashed"] = towersTrashed;
    json["plotsBought"] = plotsBought;
    json["bulletsFired"] = bulletsFired;
    // The key is written in either case; null means no completion was recorded, which keeps it
    // distinct from a completion at 0 seconds.
    json["onboardingCompletedAt"] =
        onboardingCompletedAt ? nlohmann::ordered_json(*onboardingCompletedAt) : nullptr;
    json["rewardsCollected"] = rewardsCollected;
    json["poweredBullets"] = poweredBullets;
    json["effectHits"] = {{"poison", effectHits.poison},
                          {"freeze", effectHits.freeze},
                          {"areaDamage", effectHits.areaDamage}};
    json["powerupBoxesDropped"] = powerupBoxesDropped;
    json["powerups"] = nlohmann::ordered_json::array();
    for (const Powerup& powerup : powerups) {
        json["powerups"].push_back({{"type", powerup.type}, {"slot", powerup.slot}});
    }
    json["powerupsPlaced"] = powerupsPlaced;
    json["timeline"] = nlohmann::ordered_json::array();
    for (const WaveRecord& wave : timeline) {
        nlohmann::ordered_json entry = {
            {"wave", wave.wave},       {"boss", wave.boss},       {"startTime", wave.startTime},
            {"endTime", wave.endTime}, {"outcome", wave.outcome}, {"money", wave.money},
            {"towers", wave.towers},   {"topTier", wave.topTier}, {"towerPrice", wave.towerPrice}};
        // An empty value is written as null, not as an empty one. Both branches are wrapped as
        // JSON values because the conditional needs a common type.
        entry["crossedBy"] = wave.crossedBy.empty() ? nlohmann::ordered_json(nullptr)
                                                    : nlohmann::ordered_json(wave.crossedBy);
        json["timeline"].push_back(std::move(entry));
    }
    return json.dump(2) + "\n";
}

// Replaces an earlier report at the same path. Binary mode keeps line ends as they are on every
// platform. The parent folder is not created, so a missing one ends in the error below.
engine::Result<void> RunReport::Write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        out << ToJson();
        // Closing before the check flushes the buffered text, so a full disk shows up in the
        // stream's state; left to the destructor, that failure would go unnoticed.
        out.close();
    }
    // One test covers both a file that did not open and a write or close that failed.
    if (!out) {
        return engine::Fail("cannot write report " + path);
    }
    return engine::Result<void>::Success();
}
