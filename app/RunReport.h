// What a headless run reports: how long it ran, and the state of the game at its end. Written as
// JSON by `tierfall run --report`; the fields grow as the game does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/WaveTimeline.h"
#include "engine/core/Result.h"

namespace engine {
class Runtime;
}

struct RunReport {
    uint64_t seed = 0;
    int64_t frames = 0;
    double gameSeconds = 0.0;
    double realSeconds = 0.0;
    bool gameSceneLoaded = false;
    // The wave loop's saved counters and the exact money balance at the end of the run (zero
    // when the game scene never started), and what the loop went through.
    int wave = 0;
    int maxReachedWave = 0;
    double money = 0.0;
    int wavesStarted = 0;
    int wavesCompleted = 0;
    int wavesFailed = 0;
    int enemiesSpawned = 0;
    int enemiesKilled = 0;
    int enemiesEscaped = 0;
    // The board at the end: every tower (tier and slot ID, in the roster's order), every box
    // still unopened ("tower" with its tier, or "powerup" with its type's value), the plot
    // price; and what the player did during the run.
    struct Tower {
        int tier = 0;
        int slot = 0;
    };
    struct Box {
        std::string kind;
        int data = 0;
    };
    std::vector<Tower> towers;
    std::vector<Box> unopenedBoxes;
    double plotPrice = 0.0;
    int towersBought = 0;
    int boxesOpened = 0;
    int merges = 0;
    int swaps = 0;
    int towersTrashed = 0;
    int plotsBought = 0;
    int bulletsFired = 0;
    int rewardsCollected = 0;
    // Game seconds at which the guided first play was completed during the run; none when the
    // run did not complete it (it was done before, or is still going on).
    std::optional<double> onboardingCompletedAt;
    // Powerups: the bullets fired that carried one, the hits enemies took of each kind, the
    // boxes unlocked, the powerups on the board (type value and slot ID, in spawn order) and
    // the drags that put a powerup in another slot.
    int poweredBullets = 0;
    struct EffectHits {
        int poison = 0;
        int freeze = 0;
        int areaDamage = 0;
    };
    EffectHits effectHits;
    int powerupBoxesDropped = 0;
    struct Powerup {
        int type = 0;
        int slot = 0;
    };
    std::vector<Powerup> powerups;
    int powerupsPlaced = 0;
    // Every wave that ended during the run, in order.
    std::vector<WaveRecord> timeline;

    static RunReport Collect(engine::Runtime& runtime, uint64_t seed, bool gameSceneLoaded);
    std::string ToJson() const;
    engine::Result<void> Write(const std::string& path) const;

private:
    static void CollectBoard(RunReport& report);
};
