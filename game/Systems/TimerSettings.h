// Every delay of the wave rhythm in seconds (the wave loop's waits, the spawn delay range, banner
// and countdown lengths) and the reusable waits built from them, each on its clock. A settings
// asset (content/settings/TimerSettings.json); the wave loop calls Setup at start, and the
// spawner, banners, wave starter and indicator wait on what it built.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Result.h"
#include "engine/routine/Routine.h"

class TimerSettings {
public:
    float delayBeforeManagerStart = 0.0f;
    float delayBeforeSpawningStart = 0.0f;
    float spawnDelayDefaultMin = 0.0f;
    float spawnDelayDefaultMax = 0.0f;
    float spawnDelayChaosMin = 0.0f;
    float spawnDelayChaosMax = 0.0f;
    float delayBeforeWaveStart = 0.0f;
    float delayBeforeWaveCompleted = 0.0f;
    float delayBeforeWaveFailed = 0.0f;
    float waveStartWait = 0.0f;
    float waveCompletedWait = 0.0f;
    float waveFailedWait = 0.0f;
    float delayBeforeStarter = 0.0f;
    float timeBeforeNextWave = 0.0f;
    float delayBeforeIndicator = 0.0f;
    // Zeroes every game-time delay for fast testing; banners keep their lengths.
    bool skipDelays = false;

    // Builds the waits below from the numbers. With skipDelays, the game-time delays share one
    // zero-second wait and DelayBeforeManagerStart is left unbuilt (null): waiting on either
    // resumes on the next frame.
    void Setup();

    // Null until Setup; awaiting engine::WaitFor{nullptr} resumes on the next frame.
    const engine::Wait* DelayBeforeManagerStart() const {
        return delayBeforeManagerStartWait_.get();
    }
    const engine::Wait* DelayBeforeSpawning() const { return delayBeforeSpawningWait_.get(); }
    const engine::Wait* DelayBeforeWaveStart() const { return delayBeforeWaveStartWait_.get(); }
    const engine::Wait* DelayBeforeWaveCompleted() const {
        return delayBeforeWaveCompletedWait_.get();
    }
    const engine::Wait* DelayBeforeWaveFailed() const { return delayBeforeWaveFailedWait_.get(); }
    const engine::Wait* WaveStartWait() const { return waveStartWaitWait_.get(); }
    const engine::Wait* WaveCompletedWait() const { return waveCompletedWaitWait_.get(); }
    const engine::Wait* WaveFailedWait() const { return waveFailedWaitWait_.get(); }
    const engine::Wait* DelayBeforeStarter() const { return delayBeforeStarterWait_.get(); }
    const engine::Wait* DelayBeforeIndicator() const { return delayBeforeIndicatorWait_.get(); }
    float TimeBeforeNextWave() const { return timeBeforeNextWave; }

    // A delay between two spawns, drawn from the runtime's random generator in a range that
    // moves from the default range at wave 1 to the chaos range at `chaosStart`.
    float GetSpawnDelay(int currentWave, int chaosStart) const;

    static engine::Result<TimerSettings> Load(const std::filesystem::path& contentDirectory);

private:
    // Shared, so that copies of the settings hand out the same wait objects.
    using SharedWait = std::shared_ptr<const engine::Wait>;

    SharedWait delayBeforeManagerStartWait_;
    SharedWait delayBeforeSpawningWait_;
    SharedWait delayBeforeWaveStartWait_;
    SharedWait delayBeforeWaveCompletedWait_;
    SharedWait delayBeforeWaveFailedWait_;
    SharedWait waveStartWaitWait_;
    SharedWait waveCompletedWaitWait_;
    SharedWait waveFailedWaitWait_;
    SharedWait delayBeforeStarterWait_;
    SharedWait delayBeforeIndicatorWait_;
};
