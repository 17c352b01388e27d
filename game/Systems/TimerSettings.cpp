/*
 * Loads the wave rhythm's numbers, builds reusable waits from them and draws the random gap
 * between spawns. Load only reads and checks numbers; the waits exist after Setup, which has to
 * run again when a delay or skipDelays changes, since the getters hand out what the last Setup
 * built. GetSpawnDelay works straight from the numbers, so it needs no Setup and skipDelays does
 * not shorten its result.
 */
#include "game/Systems/TimerSettings.h"

#include "engine/content/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/math/Interpolation.h"

namespace {

// The wait is const because several fields, and copies of the settings, may share the one object.
std::shared_ptr<const engine::Wait> MakeWait(float seconds, engine::TimeStream stream) {
    return std::make_shared<const engine::Wait>(engine::Wait{seconds, stream});
}

}  // namespace

// Each call replaces the waits, and an old one is freed once no copy of the settings shares it, so
// a pointer taken from a getter must not be kept across a Setup.
void TimerSettings::Setup() {
    using engine::TimeStream;
    if (skipDelays) {
        SharedWait zero = MakeWait(0.0f, TimeStream::Scaled);
        delayBeforeIndicatorWait_ = zero;
        delayBeforeStarterWait_ = zero;
        delayBeforeWaveCompletedWait_ = zero;
        delayBeforeWaveFailedWait_ = zero;
        delayBeforeWaveStartWait_ = zero;
        delayBeforeSpawningWait_ = zero;
        // Not built: waiting on no wait resumes on the next frame, like zero seconds. Dropped
        // rather than kept, so that a Setup after switching skipDelays on waits no longer.
        delayBeforeManagerStartWait_.reset();
    } else {
        // Game-time waits run on the scaled clock, so they stand still while a pause holds the
        // time scale at 0.
        delayBeforeManagerStartWait_ = MakeWait(delayBeforeManagerStart, TimeStream::Scaled);
        delayBeforeSpawningWait_ = MakeWait(delayBeforeSpawningStart, TimeStream::Scaled);
        delayBeforeWaveStartWait_ = MakeWait(delayBeforeWaveStart, TimeStream::Scaled);
        delayBeforeWaveCompletedWait_ = MakeWait(delayBeforeWaveCompleted, TimeStream::Scaled);
        delayBeforeWaveFailedWait_ = MakeWait(delayBeforeWaveFailed, TimeStream::Scaled);
        delayBeforeStarterWait_ = MakeWait(delayBeforeStarter, TimeStream::Scaled);
        delayBeforeIndicatorWait_ = MakeWait(delayBeforeIndicator, TimeStream::Scaled);
    }
    // The banners keep their lengths even when delays are skipped.
    waveStartWaitWait_ = MakeWait(waveStartWait, TimeStream::Unscaled);
    // Unscaled, so a banner's length does not depend on the time scale.
    waveCompletedWaitWait_ = MakeWait(waveCompletedWait, TimeStream::Unscaled);
    waveFailedWaitWait_ = MakeWait(waveFailedWait, TimeStream::Unscaled);
}

// Both ends of the range move with the wave before the draw. With chaosStart 11, wave 6 gives t =
// 0.5; a default range of 1 to 3 and a chaos range of 0.2 to 1 then make the delay fall between
// 0.6 and 2 seconds.
float TimerSettings::GetSpawnDelay(int currentWave, int chaosStart) const {
    const float t =
        engine::InverseLerp(1.0f, static_cast<float>(chaosStart), static_cast<float>(currentWave));
    // Load has made sure that each range has its minimum at or below its maximum, so a blend of
    // the two with t from 0 to 1 keeps min at or below max as well.
    const float min = engine::Lerp(spawnDelayDefaultMin, spawnDelayChaosMin, t);
    const float max = engine::Lerp(spawnDelayDefaultMax, spawnDelayChaosMax, t);
    return engine::Runtime::Current().GetRandom().Range(min, max);
}

engine::Result<TimerSettings> TimerSettings::Load(
    const std::filesystem::path& contentDirectory) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "settings" / "TimerSettings.json");
    engine::ContentObject root = reader.Root();
    // Fields start at their zero defaults, and the reads below set a lower bound of 0 but no upper
    // one.
    TimerSettings timing;
    timing.delayBeforeManagerStart =
        root.ReadFloat("delayBeforeManagerStart", engine::AtLeast(0.0f));
    timing.delayBeforeSpawningStart =
        root.ReadFloat("delayBeforeSpawningStart", engine::AtLeast(0.0f));
    timing.spawnDelayDefaultMin = root.ReadFloat("spawnDelayDefaultMin", engine::AtLeast(0.0f));
    timing.spawnDelayDefaultMax = root.ReadFloat("spawnDelayDefaultMax", engine::AtLeast(0.0f));
    timing.spawnDelayChaosMin = root.ReadFloat("spawnDelayChaosMin", engine::AtLeast(0.0f));
    timing.spawnDelayChaosMax = root.ReadFloat("spawnDelayChaosMax", engine::AtLeast(0.0f));
    timing.delayBeforeWaveStart = root.ReadFloat("delayBeforeWaveStart", engine::AtLeast(0.0f));
    timing.delayBeforeWaveCompleted =
        root.ReadFloat("delayBeforeWaveCompleted", engine::AtLeast(0.0f));
    timing.delayBeforeWaveFailed = root.ReadFloat("delayBeforeWaveFailed", engine::AtLeast(0.0f));
    timing.waveStartWait = root.ReadFloat("waveStartWait", engine::AtLeast(0.0f));
    timing.waveCompletedWait = root.ReadFloat("waveCompletedWait", engine::AtLeast(0.0f));
    timing.waveFailedWait = root.ReadFloat("waveFailedWait", engine::AtLeast(0.0f));
    timing.delayBeforeStarter = root.ReadFloat("delayBeforeStarter", engine::AtLeast(0.0f));
    timing.timeBeforeNextWave = root.ReadFloat("timeBeforeNextWave", engine::AtLeast(0.0f));
    timing.delayBeforeIndicator = root.ReadFloat("delayBeforeIndicator", engine::AtLeast(0.0f));
    timing.skipDelays = root.ReadBool("skipDelays");
    // A range whose minimum lies above its maximum would draw outside what the designer meant.
    if (reader.Ok() && timing.spawnDelayDefaultMin > timing.spawnDelayDefaultMax) {
        root.Fail("spawnDelayDefaultMin", "must not be above spawnDelayDefaultMax");
    }
    // The reader is asked again, so this runs only if the reads and the default range were fine.
    // Equal bounds pass and give a fixed delay.
    if (reader.Ok() && timing.spawnDelayChaosMin > timing.spawnDelayChaosMax) {
        root.Fail("spawnDelayChaosMin", "must not be above spawnDelayChaosMax");
    }
    // Covers failed reads as well as the two range checks, so settings with any error never reach
    // the caller.
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<TimerSettings>::Success(std::move(timing));
}
