// What a headless run reports: how long it ran, and the state of the game at its end. Written as
// JSON by `tierfall run --report`; the fields grow as the game does.
#pragma once

#include <cstdint>
#include <string>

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

    static RunReport Collect(engine::Runtime& runtime, uint64_t seed, bool gameSceneLoaded);
    std::string ToJson() const;
    bool Write(const std::string& path, std::string* error) const;
};
