/*
 * Reduces the timelines of simulated runs to percentiles and writes them as JSON. PaceSummary::Of
 * first walks the minutes, scanning the runs again for each one, then takes the runs one by one
 * for their boss moments. Both passes gather plain vectors of doubles, which Spread::Of turns into
 * three quantiles through Percentile. A value that no run reached stays an empty optional the
 * whole way and comes out as null, so it can't be mistaken for zero.
 */
#include "app/sim/PaceSummary.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace sim {

namespace {

// Reads the waves once in stored order, so "first boss" means the first one met in the vector.
RunSummary SummarizeRun(const SimRun& run) {
    RunSummary summary;
    summary.seed = run.seed;
    summary.waves = static_cast<int>(run.waves.size());
    std::optional<double> beatenAt;
    int ended = 0;
    int failed = 0;
    for (const WaveRecord& wave : run.waves) {
        summary.highestWave = std::max(summary.highestWave, wave.wave);
        const bool lost = wave.outcome == "failed";
        summary.lostWave1 = summary.lostWave1 || (wave.wave == 1 && lost);
        if (wave.boss && !summary.firstBossMinute) {
            summary.firstBossMinute = wave.startTime / 60.0;
        }
        // A wave already under way when the boss fell is left out: with the win at 300 s, one
        // started at 290 s is skipped and one started at 300 s counts. Testing before beatenAt is
        // set below keeps the winning wave out of its own share.
        if (beatenAt && wave.startTime >= *beatenAt) {
            ++ended;
            failed += lost ? 1 : 0;
        }
        // A lost boss wave leaves beatenAt empty, so a later boss can still be the first win.
        if (wave.boss && !lost && !beatenAt) {
            beatenAt = wave.endTime;
            summary.firstBossBeatenMinute = wave.endTime / 60.0;
            summary.topTierAtFirstBossWin = wave.topTier;
        }
    }
    if (ended > 0) {
        summary.failShareAfterFirstBoss = static_cast<double>(failed) / ended;
    }
    return summary;
}

// Minutes count from 1 and own their end but not their start: minute 3 takes waves that ended
// after 120 s and up to 180 s, so a wave ending on the boundary falls in one minute only.
MinuteSummary SummarizeMinute(const std::vector<SimRun>& runs, int minute) {
    const double end = minute * 60.0;
    const double start = end - 60.0;
    // The wave list gets an entry from every run, 0 if nothing had started; the others only hear
    // from runs with a finished wave, so their percentiles can rest on fewer runs.
    std::vector<double> waves, tiers, money, prices, moneyInPrices;
    int ended = 0;
    int failed = 0;
    for (const SimRun& run : runs) {
        int highest = 0;
        const WaveRecord* last = nullptr;
        for (const WaveRecord& wave : run.waves) {
            if (wave.startTime <= end) {
                highest = std::max(highest, wave.wave);
            }
            if (wave.endTime <= end) {
                last = &wave;
                if (wave.endTime > start) {
                    ++ended;
                    failed += wave.outcome == "failed" ? 1 : 0;
                }
            }
        }
        waves.push_back(highest);
        if (last != nullptr) {
            tiers.push_back(last->topTier);
            money.push_back(last->money);
            prices.push_back(last->towerPrice);
            // A price of zero would divide by zero, so that run is left out of this ratio but
            // stays in the money and price spreads.
            if (last->towerPrice > 0.0) {
                moneyInPrices.push_back(last->money / last->towerPrice);
            }
        }
    }
    MinuteSummary summary;
    summary.minute = minute;
    summary.wave = Spread::Of(waves);
    // Runs with more finished waves weigh more: 2 of 3 lost in one run and 0 of 1 in another give
    // 0.5, not the average of the two shares.
    if (ended > 0) {
        summary.failureRate = static_cast<double>(failed) / ended;
    }
    summary.topTier = Spread::Of(tiers);
    summary.money = Spread::Of(money);
    summary.towerPrice = Spread::Of(prices);
    summary.moneyInTowerPrices = Spread::Of(moneyInPrices);
    return summary;
}

template <class T>
nlohmann::ordered_json Maybe(const std::optional<T>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json ToJson(const Spread& spread) {
    return {{"p10", Maybe(spread.p10)}, {"p50", Maybe(spread.p50)}, {"p90", Maybe(spread.p90)}};
}

}  // namespace

// Takes a copy because it sorts. For {10, 20, 40} and p = 0.9 the rank is 1.8, so the result lies
// 0.8 of the way from 20 to 40: 36.
std::optional<double> Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return std::nullopt;
    }
    std::sort(values.begin(), values.end());
    const double rank = std::clamp(p, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const auto below = static_cast<size_t>(std::floor(rank));
    // At the top rank there is no next element; capping the index makes p = 1, or a single value,
    // return the last one.
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (rank - static_cast<double>(below)) * (values[above] - values[below]);
}

Spread Spread::Of(const std::vector<double>& values) {
    return {Percentile(values, 0.1), Percentile(values, 0.5), Percentile(values, 0.9)};
}

PaceSummary PaceSummary::Of(const std::vector<SimRun>& runs, double seconds) {
    PaceSummary summary;
    summary.runs = static_cast<int>(runs.size());
    summary.seconds = seconds;
    // A started minute gets a full row: 90 seconds give two, the second reaching to 120 s.
    const int minutes = static_cast<int>(std::ceil(seconds / 60.0));
    for (int minute = 1; minute <= minutes; ++minute) {
        summary.minutes.push_back(SummarizeMinute(runs, minute));
    }
    std::vector<double> bossAt, beatenAt, tierAtWin, failShare;
    for (const SimRun& run : runs) {
        // The reference points into perRun and holds only until the next emplace_back, which may
        // move the elements.
        const RunSummary& one = summary.perRun.emplace_back(SummarizeRun(run));
        summary.runsLosingWave1 += one.lostWave1 ? 1 : 0;
        if (one.firstBossMinute)
            bossAt.push_back(*one.firstBossMinute);
        if (one.firstBossBeatenMinute)
            beatenAt.push_back(*one.firstBossBeatenMinute);
        if (one.topTierAtFirstBossWin)
            tierAtWin.push_back(*one.topTierAtFirstBossWin);
        if (one.failShareAfterFirstBoss)
            failShare.push_back(*one.failShareAfterFirstBoss);
    }
    summary.firstBossMinute = Spread::Of(bossAt);
    summary.firstBossBeatenMinute = Spread::Of(beatenAt);
    summary.topTierAtFirstBossWin = Spread::Of(tierAtWin);
    summary.failShareAfterFirstBoss = Spread::Of(failShare);
    return summary;
}

std::string PaceSummary::ToJson() const {
    nlohmann::ordered_json json;
    json["runs"] = runs;
    json["seconds"] = seconds;
    json["runsLosingWave1"] = runsLosingWave1;
    // The sim:: is needed: inside this member, a plain ToJson would find the member itself and not
    // the helper for spreads.
    json["firstBossMinute"] = sim::ToJson(firstBossMinute);
    json["firstBossBeatenMinute"] = sim::ToJson(firstBossBeatenMinute);
    json["topTierAtFirstBossWin"] = sim::ToJson(topTierAtFirstBossWin);
    json["failShareAfterFirstBoss"] = sim::ToJson(failShareAfterFirstBoss);
    // Set to an array up front so that a summary without minutes writes [] and not null.
    json["minutes"] = nlohmann::ordered_json::array();
    for (const MinuteSummary& minute : minutes) {
        json["minutes"].push_back({{"minute", minute.minute},
                                   {"wave", sim::ToJson(minute.wave)},
                                   {"failureRate", Maybe(minute.failureRate)},
                                   {"topTier", sim::ToJson(minute.topTier)},
                                   {"money", sim::ToJson(minute.money)},
                                   {"towerPrice", sim::ToJson(minute.towerPrice)},
                                   {"moneyInTowerPrices", sim::ToJson(minute.moneyInTowerPrices)}});
    }
    json["perRun"] = nlohmann::ordered_json::array();
    for (const RunSummary& run : perRun) {
        json["perRun"].push_back({{"seed", run.seed},
                                  {"waves", run.waves},
                                  {"highestWave", run.highestWave},
                                  {"lostWave1", run.lostWave1},
                                  {"firstBossMinute", Maybe(run.firstBossMinute)},
                                  {"firstBossBeatenMinute", Maybe(run.firstBossBeatenMinute)},
                                  {"topTierAtFirstBossWin", Maybe(run.topTierAtFirstBossWin)},
                                  {"failShareAfterFirstBoss", Maybe(run.failShareAfterFirstBoss)}});
    }
    return json.dump(2) + "\n";
}

}  // namespace sim
