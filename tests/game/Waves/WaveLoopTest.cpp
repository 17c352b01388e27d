#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "WaveGame.h"
#include "engine/storage/PreferenceStore.h"
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Systems/WaveManager.h"
#include "game/Tools/DecimalText.h"
#include "game/UI/Starter/WaveStarter.h"

namespace {

EnemyStats BasicAt(const BalanceSettings& balance, int wave) {
    EnemyStats stats = EnemyStats::CreateRegularStats(balance.basicEnemyStats);
    balance.ScaleStatsToWave(stats, balance.basicEnemyStats, wave);
    return stats;
}

WaveGame::Saved SavedWave(int wave, int maxReachedWave) {
    return {
        .ints = {{WaveManager::WaveKey, wave}, {WaveManager::MaxReachedWaveKey, maxReachedWave}},
        .texts = {}};
}

}  // namespace

TEST(WaveLoopTest, AFirstStartBeginsAtWaveOneWithTheBaseValueAndStartsOnTheFirstFrames) {
    WaveGame game(WaveGame::LoadContent());
    WaveManager& waves = game.Waves();
    EXPECT_EQ(waves.Wave(), 1);
    EXPECT_EQ(waves.MaxReachedWave(), 1);
    EXPECT_EQ(waves.PreviousWave(), 1);
    EXPECT_EQ(waves.MaxReachedValue(), game.Content().balance.basicEnemyStats.value);
    EXPECT_EQ(waves.GetCounts().wavesStarted, 0);

    // Normal play starts the loop without any tap: the first wave starts and spawns.
    ASSERT_TRUE(game.StepUntilSpawned(4));
    EXPECT_EQ(waves.GetCounts().wavesStarted, 1);
    EXPECT_EQ(waves.TargetCount(), 4);
    EXPECT_FALSE(waves.BossWave());
}

// Beating a new wave raises both counters and saves the basic enemy's value at the new best wave
// as invariant decimal text; the live stats are stepped up one wave and equal a recomputation.
TEST(WaveLoopTest, CompletingAWaveRaisesAndSavesTheCountersAsInvariantText) {
    WaveGame game(WaveGame::LoadContent());
    WaveManager& waves = game.Waves();
    engine::PreferenceStore& prefs = game.Runtime().Prefs();
    const BalanceSettings& balance = game.Content().balance;
    for (int wave = 2; wave <= 4; ++wave) {
        ASSERT_TRUE(game.StepUntil([&] { return waves.TargetCount() > 0 && !waves.IsSpawning(); }));
        game.KillAll();
        ASSERT_TRUE(game.StepUntil([&] { return waves.Wave() == wave; }));
        EXPECT_EQ(waves.MaxReachedWave(), wave);
        EXPECT_EQ(waves.PreviousWave(), wave - 1);
        EXPECT_EQ(prefs.GetInt(WaveManager::WaveKey), wave);
        EXPECT_EQ(prefs.GetInt(WaveManager::MaxReachedWaveKey), wave);

        const EnemyStats expected = BasicAt(balance, wave);
        EXPECT_DOUBLE_EQ(waves.GetBasicStats().health, expected.health);
        EXPECT_DOUBLE_EQ(waves.GetBasicStats().value, expected.value);
        const std::string text = prefs.GetString(WaveManager::MaxReachedValueKey);
        EXPECT_EQ(text, DecimalText::Write(waves.GetBasicStats().value));
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        // Fifteen significant digits: what a restart reads back is the value to that precision.
        const std::optional<double> read = DecimalText::Read(text);
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_NEAR(*read, waves.MaxReachedValue(), waves.MaxReachedValue() * 1e-14);
        // Prevent the next wave from starting on a stale target count.
        ASSERT_TRUE(
            game.StepUntil([&] { return waves.IsSpawning() || waves.CurrentEnemyCount(); }));
    }
    EXPECT_EQ(waves.GetCounts().wavesCompleted, 3);
    EXPECT_EQ(waves.GetCounts().wavesFailed, 0);
    EXPECT_EQ(waves.GetCounts().enemiesKilled, 12);
}

TEST(WaveLoopTest, ASavedValueIsReadBackExactly) {
    WaveGame::Saved saved = SavedWave(7, 9);
    saved.texts[WaveManager::MaxReachedValueKey] = "12.75";
    WaveGame game(WaveGame::LoadContent(), saved);
    EXPECT_EQ(game.Waves().Wave(), 7);
    EXPECT_EQ(game.Waves().PreviousWave(), 7);
    EXPECT_EQ(game.Waves().MaxReachedWave(), 9);
    EXPECT_EQ(game.Waves().MaxReachedValue(), 12.75);
    // The live stats start at the saved wave.
    EXPECT_DOUBLE_EQ(game.Waves().GetBasicStats().health,
                     BasicAt(game.Content().balance, 7).health);
}

// A damaged "MaxReachedValue" would make the tower price fall to the start price; the value is
// the basic enemy's at the best wave, so it is computed again and saved back as a number.
TEST(WaveLoopTest, AnUnreadableSavedValueIsRecomputedForTheBestWaveAndSavedBack) {
    for (const char* text : {"abc", "", "1,5", "NaN", "12.5x"}) {
        WaveGame::Saved saved = SavedWave(3, 6);
        saved.texts[WaveManager::MaxReachedValueKey] = text;
        WaveGame game(WaveGame::LoadContent(), saved);
        const double expected = BasicAt(game.Content().balance, 6).value;
        EXPECT_DOUBLE_EQ(game.Waves().MaxReachedValue(), expected) << '"' << text << '"';
        EXPECT_EQ(game.Runtime().Prefs().GetString(WaveManager::MaxReachedValueKey),
                  DecimalText::Write(game.Waves().MaxReachedValue()));
    }
}

// Enemies that walk fast reach the lose point: the wave falls back by the lose decrement, a
// boss decrement on the boss wave of a new best, and never below wave 1.
TEST(WaveLoopTest, AFailureFallsBackByTheLoseDecrementWithTheBossRuleOfTheBestWave) {
    struct Case {
        int wave;
        int maxReachedWave;
        bool bossWave;
    };
    const std::vector<Case> cases = {
        {5, 5, true},                    // the best wave at a cycle end brings its boss
        {5, 8, false},                   // a cycle end replayed below the best wave has none
        {7, 7, false},                   // not a cycle end
        {10, 12, false}, {1, 1, false},  // nothing to fall back to
    };
    for (const Case& c : cases) {
        GameContent content = WaveGame::LoadContent();
        content.balance.cycleLength = 5;
        WaveGame::SetSpeeds(content, 30.0f);
        WaveGame game(std::move(content), SavedWave(c.wave, c.maxReachedWave));
        WaveManager& waves = game.Waves();
        const BalanceSettings& balance = game.Content().balance;
        ASSERT_TRUE(game.StepUntil([&] { return waves.TargetCount() > 0; })) << c.wave;
        EXPECT_EQ(waves.BossWave(), c.bossWave) << c.wave;
        EXPECT_EQ(waves.TargetCount(), 4 + (c.bossWave ? 1 : 0)) << c.wave;

        ASSERT_TRUE(game.StepUntil([&] { return waves.GetCounts().wavesFailed == 1; })) << c.wave;
        const int expected = c.wave > 1 ? c.wave - balance.GetLoseDecrement(c.wave, c.bossWave) : 1;
        EXPECT_EQ(waves.Wave(), std::max(1, expected)) << c.wave;
        EXPECT_EQ(waves.PreviousWave(), c.wave) << "the failed wave, shown by the failed view";
        EXPECT_EQ(waves.MaxReachedWave(), c.maxReachedWave) << c.wave;
        EXPECT_EQ(waves.GetCounts().wavesCompleted, 0);
        EXPECT_EQ(waves.CurrentEnemyCount(), 0) << "the board is wiped";
        EXPECT_DOUBLE_EQ(waves.GetBasicStats().health, BasicAt(balance, waves.Wave()).health)
            << "stats recomputed for the wave fallen back to";
        if (c.wave > 1) {
            EXPECT_EQ(game.Runtime().Prefs().GetInt(WaveManager::WaveKey), waves.Wave());
        }
        // The boss of the best wave is still to be beaten; below it, none is shown.
        EXPECT_EQ(waves.IsBossWave(c.wave), c.bossWave) << c.wave;
    }
}

// After a fall back from the best wave's boss, reaching that wave again brings the boss again;
// once beaten, the same wave replayed later brings none.
TEST(WaveLoopTest, TheBestWavesBossReturnsUntilBeatenAndNotAfter) {
    GameContent content = WaveGame::LoadContent();
    content.balance.cycleLength = 5;
    WaveGame game(std::move(content), SavedWave(5, 5));
    WaveManager& waves = game.Waves();
    ASSERT_TRUE(game.StepUntil([&] { return waves.TargetCount() > 0; }));
    ASSERT_TRUE(waves.BossWave());
    waves.FailWaveButton();
    ASSERT_TRUE(game.StepUntil([&] { return waves.Wave() < 5; }));

    while (waves.Wave() < 5) {
        waves.NextWaveButton();
    }
    ASSERT_TRUE(game.StepUntil([&] { return waves.CurrentEnemyCount() == 5; }));
    EXPECT_TRUE(waves.BossWave()) << "the best wave keeps its boss until it is beaten";
    game.KillAll();
    ASSERT_TRUE(game.StepUntil([&] { return waves.Wave() == 6; }));

    waves.PreviousWaveButton();
    ASSERT_EQ(waves.Wave(), 5);
    ASSERT_TRUE(game.StepUntil([&] { return waves.CurrentEnemyCount() == 4; }));
    EXPECT_EQ(waves.TargetCount(), 4);
    EXPECT_FALSE(waves.BossWave());
    EXPECT_FALSE(waves.IsBossWave(5));
    EXPECT_TRUE(waves.IsBossWave(10)) << "a future boss";
}

// The saved wave changes only at completion or failure, so an app restarted mid-wave replays
// that wave from its first enemy.
TEST(WaveLoopTest, ARestartMidWaveReplaysTheWaveFromItsStart) {
    WaveGame::Saved saved;
    {
        GameContent content = WaveGame::LoadContent();
        content.timing.spawnDelayDefaultMin = content.timing.spawnDelayDefaultMax = 0.5f;
        WaveGame game(std::move(content), SavedWave(3, 3));
        ASSERT_TRUE(game.StepUntilSpawned(2));
        ASSERT_TRUE(game.Waves().IsSpawning()) << "still mid-wave";
        engine::PreferenceStore& prefs = game.Runtime().Prefs();
        EXPECT_EQ(prefs.GetInt(WaveManager::WaveKey), 3);
        for (const char* key : {WaveManager::WaveKey, WaveManager::MaxReachedWaveKey}) {
            saved.ints[key] = prefs.GetInt(key, 1);
        }
    }
    WaveGame game(WaveGame::LoadContent(), saved);
    WaveManager& waves = game.Waves();
    EXPECT_EQ(waves.Wave(), 3);
    EXPECT_EQ(waves.CurrentEnemyCount(), 0);
    ASSERT_TRUE(game.StepUntil([&] { return waves.GetCounts().wavesStarted == 1; }));
    ASSERT_TRUE(game.StepUntilSpawned(4));
    EXPECT_EQ(waves.TargetCount(), 4);
    EXPECT_EQ(waves.CurrentEnemyCount(), 4) << "every place of the wave, from the first";
}

// The developer controls change the wave, restart it and tell their listeners.
TEST(WaveLoopTest, DeveloperControlsChangeTheWaveAndRestartIt) {
    WaveGame game(WaveGame::LoadContent(), SavedWave(4, 4));
    WaveManager& waves = game.Waves();
    int pressed = 0;
    int changed = 0;
    engine::ScopedConnection a = WaveManager::OnButtonPressed.Subscribe([&] { ++pressed; });
    engine::ScopedConnection b = WaveManager::OnWaveChangedByEditor.Subscribe([&] { ++changed; });
    ASSERT_TRUE(game.StepUntilSpawned(4));

    waves.NextWaveButton();
    EXPECT_EQ(waves.Wave(), 5);
    EXPECT_EQ(waves.MaxReachedWave(), 5);
    EXPECT_EQ(waves.CurrentEnemyCount(), 0) << "wiped";
    waves.PreviousWaveButton();
    waves.PreviousWaveButton();
    EXPECT_EQ(waves.Wave(), 3);
    EXPECT_EQ(waves.MaxReachedWave(), 5);
    EXPECT_DOUBLE_EQ(waves.GetBasicStats().health, BasicAt(game.Content().balance, 3).health);
    waves.SkipToWaveButton(12);
    EXPECT_EQ(waves.MaxReachedWave(), 12);
    EXPECT_DOUBLE_EQ(waves.MaxReachedValue(), BasicAt(game.Content().balance, 12).value);
    // The jump to the next boss goes by the cycle of the wave last played (12: cycle end 20),
    // also after stepping back into the cycle before it.
    auto playing = [&] { return game.StepUntil([&] { return waves.CurrentEnemyCount() > 0; }); };
    ASSERT_TRUE(playing());
    waves.PreviousWaveButton();
    waves.PreviousWaveButton();
    waves.PreviousWaveButton();
    ASSERT_EQ(waves.Wave(), 9);
    waves.ToNextBossButton();
    EXPECT_EQ(waves.Wave(), 20) << "the cycle end of wave 12, not of wave 9";
    ASSERT_TRUE(playing());
    waves.ToNextBossButton();
    EXPECT_EQ(waves.Wave(), 30) << "at a cycle end, the one after it";
    EXPECT_EQ(pressed, 9);
    EXPECT_EQ(changed, 9);

    const int started = waves.GetCounts().wavesStarted;
    waves.RepeatWaveButton();
    ASSERT_TRUE(game.StepUntil([&] { return waves.GetCounts().wavesStarted == started + 1; }));
    EXPECT_EQ(waves.Wave(), 30);
    waves.CompleteWaveButton();
    ASSERT_TRUE(game.StepUntil([&] { return waves.Wave() == 31; }));
}

// A lose crossing moves the wave down at most once: one counted while the wave has no enemy
// left is ignored (the wave completes as usual), and crossings after the first in one wave add
// nothing to its fall back.
TEST(WaveLoopTest, ALoseCrossingMovesTheWaveDownAtMostOnce) {
    {
        WaveGame game(WaveGame::LoadContent(), SavedWave(5, 5));
        WaveManager& waves = game.Waves();
        ASSERT_TRUE(game.StepUntil([&] { return waves.TargetCount() > 0 && !waves.IsSpawning(); }));
        game.KillAll();
        ASSERT_EQ(waves.CurrentEnemyCount(), 0);
        EnemyMovement::OnLosePointReached.Raise();
        ASSERT_TRUE(game.StepUntil([&] { return waves.GetCounts().wavesCompleted == 1; }));
        EXPECT_EQ(waves.Wave(), 6);
        EXPECT_EQ(waves.GetCounts().wavesFailed, 0);
    }
    {
        GameContent content = WaveGame::LoadContent();
        WaveGame::SetSpeeds(content, 30.0f);
        WaveGame game(std::move(content), SavedWave(5, 5));
        WaveManager& waves = game.Waves();
        int crossings = 0;
        engine::ScopedConnection counted =
            EnemyMovement::OnLosePointReached.Subscribe([&] { ++crossings; });
        ASSERT_TRUE(game.StepUntil([&] { return crossings >= 1; }));
        // More crossings of the same wave while it fails.
        EnemyMovement::OnLosePointReached.Raise();
        EnemyMovement::OnLosePointReached.Raise();
        ASSERT_TRUE(game.StepUntil([&] { return waves.GetCounts().wavesFailed == 1; }));
        EXPECT_EQ(waves.GetCounts().wavesStarted, 1);
        EXPECT_EQ(waves.Wave(), 5 - game.Content().balance.GetLoseDecrement(5, false));
        EXPECT_EQ(waves.PreviousWave(), 5);
    }
}

// The wave rhythm with the shipped delays (every other wave test skips them): the first wave
// starts after the wait before the loop and the wait before a wave, spawns after its spawning
// delay with gaps inside the spawn range, and after its last enemy the wave ends, the starter
// opens, counts down and the next wave starts, each after its own wait.
TEST(WaveLoopTest, TheShippedDelaysSetTheWaveRhythm) {
    auto shipped = GameContent::Load(TIERFALL_CONTENT_DIR);
    ASSERT_TRUE(shipped.Ok()) << shipped.Error();
    const TimerSettings timing = shipped.Value().timing;
    ASSERT_FALSE(timing.skipDelays);
    GameContent content = WaveGame::LoadContent();
    content.timing = timing;
    WaveGame game(std::move(content));
    WaveManager& waves = game.Waves();
    auto now = [&] { return game.Runtime().GetTime().ScaledTime(); };
    std::vector<double> started, ended, opened, finished, spawns;
    engine::ScopedConnection a =
        WaveManager::OnWaveStarted.Subscribe([&] { started.push_back(now()); });
    engine::ScopedConnection b =
        WaveManager::OnWaveEnded.Subscribe([&] { ended.push_back(now()); });
    engine::ScopedConnection c =
        UI::Starter::WaveStarter::OnOpened.Subscribe([&] { opened.push_back(now()); });
    engine::ScopedConnection d =
        UI::Starter::WaveStarter::OnFinished.Subscribe([&] { finished.push_back(now()); });
    ASSERT_TRUE(game.StepUntil([&] {
        while (static_cast<int>(spawns.size()) < waves.GetCounts().enemiesSpawned) {
            spawns.push_back(now());
        }
        return spawns.size() == 4;
    }));
    game.KillAll();
    const double killed = now();
    ASSERT_TRUE(game.StepUntil([&] { return started.size() == 2; }, 60 * 30));

    // Each wait resumes in the first frame at or past its end: a frame late at most per wait.
    constexpr double kFrame = WaveGame::kFrame;
    auto after = [&](double from, double to, double wait, int waits) {
        EXPECT_GE(to - from, wait - 1e-4);
        EXPECT_LE(to - from, wait + waits * kFrame + 1e-4);
    };
    ASSERT_EQ(started.size(), 2u);
    after(0.0, started[0], timing.delayBeforeManagerStart + timing.delayBeforeWaveStart, 3);
    after(started[0], spawns[0], timing.delayBeforeSpawningStart, 1);
    for (size_t i = 1; i < spawns.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(spawns[i] - spawns[i - 1], timing.spawnDelayDefaultMin - 1e-4);
        EXPECT_LE(spawns[i] - spawns[i - 1], timing.spawnDelayDefaultMax + kFrame + 1e-4);
    }
    ASSERT_EQ(ended.size(), 1u);
    after(killed, ended[0], timing.delayBeforeWaveCompleted, 1);
    ASSERT_EQ(opened.size(), 1u);
    after(ended[0], opened[0], timing.delayBeforeStarter, 1);
    // The countdown begins once the starter has opened (its "Open" clip takes a moment).
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_GE(finished[0] - opened[0], timing.TimeBeforeNextWave());
    EXPECT_LE(finished[0] - opened[0], timing.TimeBeforeNextWave() + 0.5);
    after(finished[0], started[1], timing.delayBeforeWaveStart, 1);
    EXPECT_EQ(waves.Wave(), 2);
}
