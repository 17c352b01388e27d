// What each wave of a headless run went through, for the report's `timeline` and the pace
// workbench (`tierfall simulate`): when it started and ended in game seconds, how it ended, and
// the board it left. Recorded by watching the wave loop's counters after every frame rather than
// by subscribing to its events: the events belong to the game session, which the game scene
// builds only after the loading screen, and a counter read is the same in every frame order.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

struct WaveRecord {
    int wave = 0;
    bool boss = false;
    double startTime = 0.0;
    double endTime = 0.0;
    // "completed" or "failed".
    std::string outcome;
    // The board when the wave ended.
    double money = 0.0;
    int towers = 0;
    int topTier = 0;
    double towerPrice = 0.0;
    // For a failed wave: the look of the first enemy that crossed the lose line ("basic_cap",
    // "boss_fat", ...). Empty for a completed wave.
    std::string crossedBy;
};

class WaveTimeline {
public:
    // Called after every frame. A wave enters the timeline when it ends; one still running when
    // the run stops is left out, as it has no outcome.
    void Observe(engine::Runtime& runtime);
    const std::vector<WaveRecord>& Waves() const { return waves_; }

private:
    void Close(double now, const char* outcome);

    std::vector<WaveRecord> waves_;
    std::optional<WaveRecord> open_;
    int started_ = 0;
    int completed_ = 0;
    int failed_ = 0;
};
