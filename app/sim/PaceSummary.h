// What a batch of bot games says about the game's pace: per minute of play, how far the runs got
// and how they stood (percentiles over the runs), and per run the moments a designer tunes for
// (the first boss, the share of waves lost after it). Read from the runs' timelines only, so the
// same runs give the same summary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/WaveTimeline.h"

namespace sim {

struct SimRun {
    uint64_t seed = 0;
    std::vector<WaveRecord> waves;
};

// The p-th quantile (0..1) of `values`, interpolated between the closest ranks; none when there
// are no values.
std::optional<double> Percentile(std::vector<double> values, double p);

struct Spread {
    std::optional<double> p10;
    std::optional<double> p50;
    std::optional<double> p90;
    static Spread Of(const std::vector<double>& values);
};

struct MinuteSummary {
    int minute = 0;
    // The highest wave each run had started by the minute's end.
    Spread wave;
    // Failed waves over waves that ended within the minute, all runs together; none when no
    // wave ended.
    std::optional<double> failureRate;
    // The board each run left at its last wave end by the minute's end.
    Spread topTier;
    Spread money;
    Spread towerPrice;
    // Money counted in tower prices: how much sits unspent.
    Spread moneyInTowerPrices;
};

struct RunSummary {
    uint64_t seed = 0;
    int waves = 0;
    int highestWave = 0;
    bool lostWave1 = false;
    std::optional<double> firstBossMinute;
    std::optional<double> firstBossBeatenMinute;
    std::optional<int> topTierAtFirstBossWin;
    // Failed over ended among the waves started after the first boss was beaten.
    std::optional<double> failShareAfterFirstBoss;
};

struct PaceSummary {
    int runs = 0;
    double seconds = 0.0;
    std::vector<MinuteSummary> minutes;
    std::vector<RunSummary> perRun;
    // Medians over the runs that got there.
    Spread firstBossMinute;
    Spread firstBossBeatenMinute;
    Spread topTierAtFirstBossWin;
    Spread failShareAfterFirstBoss;
    int runsLosingWave1 = 0;

    static PaceSummary Of(const std::vector<SimRun>& runs, double seconds);
    std::string ToJson() const;
};

}  // namespace sim
