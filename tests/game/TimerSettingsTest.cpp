/*
 * Checks the timing settings from three sides: the wait objects that Setup builds from the plain
 * numbers, the random spawn delay for a wave, and loading from JSON. The waits are null until
 * Setup runs, and the tests run it again after changing skipDelays to have the change take effect.
 * The loading test starts from a valid file and spoils one field at a time, so each error message
 * can be tied to one cause.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Runtime.h"
#include "game/Systems/TimerSettings.h"
#include "tests/game/BalanceFixture.h"

namespace {

// Every field gets a different number, so a wait built from the wrong field shows up as wrong
// seconds.
TimerSettings Timing() {
    TimerSettings timing;
    timing.delayBeforeManagerStart = 1.0f;
    timing.delayBeforeSpawningStart = 2.0f;
    timing.spawnDelayDefaultMin = 1.2f;
    timing.spawnDelayDefaultMax = 1.8f;
    timing.spawnDelayChaosMin = 0.5f;
    timing.spawnDelayChaosMax = 0.9f;
    timing.delayBeforeWaveStart = 3.0f;
    timing.delayBeforeWaveCompleted = 4.0f;
    timing.delayBeforeWaveFailed = 5.0f;
    timing.waveStartWait = 6.0f;
    timing.waveCompletedWait = 7.0f;
    timing.waveFailedWait = 8.0f;
    timing.delayBeforeStarter = 9.0f;
    timing.timeBeforeNextWave = 10.0f;
    timing.delayBeforeIndicator = 11.0f;
    return timing;
}

// The wait is borrowed from the settings, so an entry is of use only while they live and until
// Setup runs again.
struct Built {
    const char* name;
    const engine::Wait* wait;
};

// The order here is the order of the expected arrays in the test below, which pair with it by
// index. The time before the next wave is left out because its getter returns a number and not a
// wait.
std::vector<Built> AllWaits(const TimerSettings& t) {
    return {{"DelayBeforeManagerStart", t.DelayBeforeManagerStart()},
            {"DelayBeforeSpawning", t.DelayBeforeSpawning()},
            {"DelayBeforeWaveStart", t.DelayBeforeWaveStart()},
            {"DelayBeforeWaveCompleted", t.DelayBeforeWaveCompleted()},
            {"DelayBeforeWaveFailed", t.DelayBeforeWaveFailed()},
            {"WaveStartWait", t.WaveStartWait()},
            {"WaveCompletedWait", t.WaveCompletedWait()},
            {"WaveFailedWait", t.WaveFailedWait()},
            {"DelayBeforeStarter", t.DelayBeforeStarter()},
            {"DelayBeforeIndicator", t.DelayBeforeIndicator()}};
}

}  // namespace

TEST(TimerSettingsTest, SetupBuildsEachWaitOnItsClock) {
    TimerSettings timing = Timing();
    for (const Built& built : AllWaits(timing)) {
        EXPECT_EQ(built.wait, nullptr) << built.name << " before Setup";
    }
    timing.Setup();
    using engine::TimeStream;
    // The step from 9 to 11 is deliberate: 10 belongs to timeBeforeNextWave, which is checked
    // separately below.
    const float seconds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11};
    // Indexes 5 to 7, the start, completed and failed banners, run on unscaled time, so a time
    // scale of zero does not hold them.
    const TimeStream streams[] = {TimeStream::Scaled,   TimeStream::Scaled,   TimeStream::Scaled,
                                  TimeStream::Scaled,   TimeStream::Scaled,   TimeStream::Unscaled,
                                  TimeStream::Unscaled, TimeStream::Unscaled, TimeStream::Scaled,
                                  TimeStream::Scaled};
    auto waits = AllWaits(timing);
    for (size_t i = 0; i < waits.size(); ++i) {
        ASSERT_NE(waits[i].wait, nullptr) << waits[i].name;
        EXPECT_EQ(waits[i].wait->seconds, seconds[i]) << waits[i].name;
        EXPECT_EQ(waits[i].wait->stream, streams[i]) << waits[i].name;
    }
    EXPECT_EQ(timing.TimeBeforeNextWave(), 10.0f);
}

TEST(TimerSettingsTest, SkipDelaysSharesOneZeroWaitAndKeepsTheBanners) {
    TimerSettings timing = Timing();
    timing.Setup();
    // Set after a full Setup, so the second one has to replace or drop waits that already exist,
    // not just leave them unbuilt.
    timing.skipDelays = true;
    timing.Setup();
    const engine::Wait* zero = timing.DelayBeforeSpawning();
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->seconds, 0.0f);
    EXPECT_EQ(zero->stream, engine::TimeStream::Scaled);
    for (const engine::Wait* wait :
         {timing.DelayBeforeWaveStart(), timing.DelayBeforeWaveCompleted(),
          timing.DelayBeforeWaveFailed(), timing.DelayBeforeStarter(),
          timing.DelayBeforeIndicator()}) {
        // Compares pointers, not seconds: the skipped delays must be one shared object, not
        // several waits of zero length.
        EXPECT_EQ(wait, zero);
    }
    // Unbuilt, even after an earlier Setup built it: waiting on it resumes next frame.
    EXPECT_EQ(timing.DelayBeforeManagerStart(), nullptr);
    EXPECT_EQ(timing.WaveStartWait()->seconds, 6.0f);
    EXPECT_EQ(timing.WaveCompletedWait()->seconds, 7.0f);
    EXPECT_EQ(timing.WaveFailedWait()->seconds, 8.0f);
    EXPECT_EQ(timing.WaveFailedWait()->stream, engine::TimeStream::Unscaled);
    // Spawn delays are not part of the skip.
    engine::Runtime runtime({.echoLog = false});
    // Wave 1 lies at the default end of the range, 1.2 to 1.8, so a skipped delay of zero would
    // fail here.
    EXPECT_GE(timing.GetSpawnDelay(1, 21), 1.2f);
}

TEST(TimerSettingsTest, SpawnDelayRangeMovesFromDefaultToChaos) {
    // The fixed seed keeps the draws, and with them the extremes checked below, the same from run
    // to run.
    engine::Runtime runtime({.seed = 42, .echoLog = false});
    TimerSettings timing = Timing();
    struct Case {
        int wave, chaosStart;
        float min, max;
    };
    // Wave 11 with chaos from 21 is (11 - 1) / (21 - 1) = 0.5 of the way: the lower bound is 1.2 -
    // 0.5 × 0.7 = 0.85 and the upper 1.8 - 0.5 × 0.9 = 1.35. Waves 0 and 60 lie outside 1 to 21
    // and stay at the nearer end.
    const Case cases[] = {
        {1, 21, 1.2f, 1.8f},  {21, 21, 0.5f, 0.9f},
        {60, 21, 0.5f, 0.9f}, {11, 21, 0.85f, 1.35f},  // halfway: the midpoints of both bounds
        {50, 1, 1.2f, 1.8f},  // chaosStart 1: equal bounds, the default range for every wave
        {0, 21, 1.2f, 1.8f},
    };
    for (const Case& c : cases) {
        float lowest = 100.0f;
        float highest = -100.0f;
        // The widest range is 0.6, so a margin of 0.01 is a sixtieth of it and about 83 of 5000
        // uniform draws should fall that close to either end.
        for (int i = 0; i < 5000; ++i) {
            float delay = timing.GetSpawnDelay(c.wave, c.chaosStart);
            lowest = std::min(lowest, delay);
            highest = std::max(highest, delay);
        }
        SCOPED_TRACE(testing::Message() << "wave " << c.wave << " chaos " << c.chaosStart);
        EXPECT_GE(lowest, c.min - 1e-6f);
        EXPECT_LE(highest, c.max + 1e-6f);
        // Uniform over the whole range: both ends are approached.
        EXPECT_LT(lowest - c.min, 0.01f);
        EXPECT_LT(c.max - highest, 0.01f);
    }
}

TEST(TimerSettingsTest, LoadsAndRefusesBadNumbers) {
    auto shipped = TimerSettings::Load(TIERFALL_CONTENT_DIR);
    ASSERT_TRUE(shipped.Ok()) << shipped.Error();
    EXPECT_FALSE(shipped.Value().skipDelays);
    EXPECT_GT(shipped.Value().TimeBeforeNextWave(), 0.0f);

    BalanceFixture fixture("timer_faults");
    // Error messages begin with the path of the file, so the expected texts are built from the
    // same path.
    const std::string file = fixture.SettingsFile("TimerSettings.json");
    nlohmann::json timing = nlohmann::json::parse(R"({
        "delayBeforeManagerStart": 1, "delayBeforeSpawningStart": 1,
        "spawnDelayDefaultMin": 1.2, "spawnDelayDefaultMax": 1.8,
        "spawnDelayChaosMin": 0.5, "spawnDelayChaosMax": 0.9,
        "delayBeforeWaveStart": 0.5, "delayBeforeWaveCompleted": 1, "delayBeforeWaveFailed": 1,
        "waveStartWait": 1.5, "waveCompletedWait": 1.5, "waveFailedWait": 1.5,
        "delayBeforeStarter": 0.5, "timeBeforeNextWave": 10, "delayBeforeIndicator": 0.3,
        "skipDelays": true})");
    fixture.WriteText("TimerSettings.json", timing.dump());
    // The unspoilt file has to load first; otherwise the refusals below could come from a fault in
    // the base text.
    auto loaded = TimerSettings::Load(fixture.Root());
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    EXPECT_TRUE(loaded.Value().skipDelays);
    EXPECT_EQ(loaded.Value().spawnDelayChaosMax, 0.9f);

    struct Case {
        const char* field;
        nlohmann::json value;
        std::string expected;
    };
    // The value 2 is a valid delay on its own but lies above the chaos maximum of 0.9, so only the
    // comparison of the two bounds can refuse it.
    const Case cases[] = {
        {"delayBeforeWaveStart", -1, "delayBeforeWaveStart must be at least 0, got -1"},
        {"skipDelays", "yes", "field \"skipDelays\" must be true or false, got \"yes\""},
        {"spawnDelayChaosMin", 2, "spawnDelayChaosMin must not be above spawnDelayChaosMax"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one fault from carrying over into the next.
        nlohmann::json spoilt = timing;
        spoilt[c.field] = c.value;
        fixture.WriteText("TimerSettings.json", spoilt.dump());
        auto result = TimerSettings::Load(fixture.Root());
        EXPECT_EQ(result.Error(), file + ": " + c.expected);
    }
}
