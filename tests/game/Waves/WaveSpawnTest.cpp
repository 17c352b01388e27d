#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WaveGame.h"
#include "engine/scene/SceneObject.h"
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Systems/WaveManager.h"

namespace {

WaveGame::Saved SavedWave(int wave) {
    return {.ints = {{WaveManager::WaveKey, wave}, {WaveManager::MaxReachedWaveKey, wave}},
            .texts = {}};
}

BossType TypeOf(const EnemyController& enemy) {
    return enemy.Stats()->bossType;
}

// Place of the boss in the spawn order, or -1.
int BossPlace(const std::vector<EnemyController*>& spawned) {
    for (size_t i = 0; i < spawned.size(); ++i) {
        if (TypeOf(*spawned[i]) != BossType::None) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A boss wave with `count` regular enemies; cycle length 2 puts the bosses of the content's list
// at waves 2, 4, 6 and 8.
GameContent BossContent(int count, engine::Vector2 margin) {
    GameContent content = WaveGame::LoadContent();
    content.balance.cycleLength = 2;
    content.balance.startEnemyCountFrom = content.balance.startEnemyCountTo = count;
    content.balance.chaosEnemyCountFrom = content.balance.chaosEnemyCountTo = count;
    content.balance.bossSpawnMargin = margin;
    return content;
}

}  // namespace

TEST(WaveSpawnTest, TheBossTakesThePlaceThatItsMarginsRoundTo) {
    struct Case {
        int count;
        engine::Vector2 margin;
        int place;  // -1: beyond the last place, so no boss comes
    };
    const std::vector<Case> cases = {
        {4, {0.0f, 0.0f}, 0},
        {8, {0.5f, 0.5f}, 4},  // 4.5 of 9 rounds to the even 4
        {6, {0.5f, 0.5f}, 4},  // 3.5 of 7 rounds to 4
        {10, {1.0f, 1.0f}, -1},
    };
    for (const Case& c : cases) {
        WaveGame game(BossContent(c.count, c.margin), SavedWave(2));
        WaveManager& waves = game.Waves();
        ASSERT_TRUE(game.StepUntil([&] { return waves.TargetCount() > 0 && !waves.IsSpawning(); }));
        ASSERT_TRUE(waves.BossWave());
        EXPECT_EQ(waves.TargetCount(), c.count + 1);
        const std::vector<EnemyController*>& spawned = waves.SpawnedEnemies();
        EXPECT_EQ(BossPlace(spawned), c.place) << "count " << c.count;
        EXPECT_EQ(waves.IsBossAlive(), c.place >= 0);
        if (c.place < 0) {
            // Every place got a regular enemy, and the wave ends as a regular one.
            EXPECT_EQ(static_cast<int>(spawned.size()), c.count + 1);
            game.KillAll();
            EXPECT_TRUE(game.StepUntil([&] { return waves.Wave() == 3; }));
        }
    }
}

// With spawn delays, the boss waits once more before it comes, and the place after it follows
// in the same frame.
TEST(WaveSpawnTest, TheBossWaitsItsOwnDelayAndThePlaceAfterItComesAtOnce) {
    GameContent content = BossContent(4, {0.4f, 0.4f});  // 0.4 × 5 = place 2
    content.timing.spawnDelayDefaultMin = content.timing.spawnDelayDefaultMax = 0.5f;
    WaveGame game(std::move(content), SavedWave(2));
    WaveManager& waves = game.Waves();
    std::vector<double> spawnTimes;
    ASSERT_TRUE(game.StepUntil([&] {
        while (static_cast<int>(spawnTimes.size()) < waves.CurrentEnemyCount()) {
            spawnTimes.push_back(game.Runtime().GetTime().ScaledTime());
        }
        return waves.TargetCount() > 0 && !waves.IsSpawning();
    }));
    ASSERT_EQ(spawnTimes.size(), 5u);
    EXPECT_EQ(BossPlace(waves.SpawnedEnemies()), 2);
    // Waits are counted in whole frames, so each may run up to one frame long.
    const double frame = WaveGame::kFrame * 1.01;
    EXPECT_NEAR(spawnTimes[1] - spawnTimes[0], 0.5, frame);
    EXPECT_NEAR(spawnTimes[2] - spawnTimes[1], 1.0, 2 * frame)
        << "the regular wait, then the boss's";
    EXPECT_EQ(spawnTimes[3], spawnTimes[2]) << "no wait after the boss";
    EXPECT_NEAR(spawnTimes[4] - spawnTimes[3], 0.5, frame);
}

// Each cycle brings the next boss of the list, starting over after the last.
TEST(WaveSpawnTest, EachCycleBringsTheNextBossOfTheList) {
    WaveGame game(BossContent(2, {0.0f, 0.0f}), SavedWave(1));
    WaveManager& waves = game.Waves();
    const std::vector<EnemyStats>& bosses = game.Content().balance.bossList;
    ASSERT_FALSE(bosses.empty());
    // One cycle past the end of the list, to see it start over.
    std::vector<std::pair<int, BossType>> expected;
    for (size_t cycle = 0; cycle <= bosses.size(); ++cycle) {
        expected.emplace_back(2 * static_cast<int>(cycle + 1),
                              bosses[cycle % bosses.size()].bossType);
    }
    for (const auto& [wave, type] : expected) {
        waves.SkipToWaveButton(wave);
        ASSERT_TRUE(game.StepUntil([&] { return BossPlace(waves.SpawnedEnemies()) == 0; }))
            << "wave " << wave;
        EXPECT_EQ(TypeOf(*waves.SpawnedEnemies()[0]), type) << "wave " << wave;
    }
}

// The Hazmat leaves a clone where it died; the wave waits for it, and for its death.
TEST(WaveSpawnTest, AHazmatsCloneHoldsTheCompletionBackUntilItDies) {
    WaveGame game(BossContent(1, {0.0f, 0.0f}), SavedWave(6));
    WaveManager& waves = game.Waves();
    ASSERT_TRUE(game.StepUntil([&] { return waves.CurrentEnemyCount() == 2; }));
    EnemyController* hazmat = waves.SpawnedEnemies()[0];
    ASSERT_EQ(TypeOf(*hazmat), BossType::Hazmat);
    game.Step(10);
    const float diedAt = hazmat->Movement().Distance();
    game.KillAll();
    EXPECT_TRUE(waves.IsSpawning()) << "the clone is on its way";
    EXPECT_FALSE(waves.IsBossAlive());

    const float delay = game.Content().enemySettings.hazmatAbilityDelay;
    game.Step(static_cast<int>(delay * 60.0f) - 3);
    EXPECT_EQ(waves.CurrentEnemyCount(), 0);
    EXPECT_EQ(waves.GetCounts().wavesCompleted, 0);
    ASSERT_TRUE(game.StepUntil([&] { return waves.CurrentEnemyCount() == 1; }, 10));
    EnemyController* clone = waves.SpawnedEnemies()[0];
    EXPECT_EQ(TypeOf(*clone), BossType::None) << "the clone follows no boss rules";
    const BalanceSettings& balance = game.Content().balance;
    EXPECT_NEAR(clone->Stats()->health / balance.hazmatCloneStats.health,
                waves.GetBasicStats().health / balance.basicEnemyStats.health, 1e-9)
        << "the clone's stats are scaled to the wave like every kind";
    EXPECT_NEAR(clone->Movement().Distance(), diedAt, 0.01f);
    game.Step(30);
    EXPECT_EQ(waves.GetCounts().wavesCompleted, 0) << "the clone is alive";
    WaveGame::Kill(*clone);
    EXPECT_TRUE(game.StepUntil([&] { return waves.GetCounts().wavesCompleted == 1; }, 10));
    EXPECT_EQ(waves.Wave(), 7);
}

// A clone that comes while the spawner still has places to fill must not let the wave end once
// the enemies so far are gone.
TEST(WaveSpawnTest, TheSpawnerStillPlacingEnemiesHoldsTheCompletionBackAfterTheClone) {
    GameContent content = BossContent(2, {0.0f, 0.0f});
    content.timing.spawnDelayDefaultMin = content.timing.spawnDelayDefaultMax = 3.0f;
    WaveGame game(std::move(content), SavedWave(6));
    WaveManager& waves = game.Waves();
    ASSERT_TRUE(game.StepUntil([&] { return waves.CurrentEnemyCount() == 2; }));
    game.KillAll();
    ASSERT_TRUE(game.StepUntil([&] { return waves.CurrentEnemyCount() == 1; }));
    game.KillAll();  // the clone, while the last regular enemy is still to come
    game.Step(5);
    EXPECT_EQ(waves.GetCounts().wavesCompleted, 0);
    EXPECT_TRUE(waves.IsSpawning());
    ASSERT_TRUE(game.StepUntil([&] { return waves.CurrentEnemyCount() == 1; }));
    game.KillAll();
    EXPECT_TRUE(game.StepUntil([&] { return waves.GetCounts().wavesCompleted == 1; }, 10));
}

// The Tourist's children come one by one near where it died; the wave ends only after the last
// child's delay, and only once all of them are gone, even when each dies as soon as it comes.
TEST(WaveSpawnTest, ATouristsChildrenHoldTheCompletionBackUntilTheLastDelayAndTheirDeaths) {
    GameContent content = BossContent(1, {1.0f, 1.0f});
    content.balance.bossSpawnMargin = {0.5f, 0.5f};  // 0.5 × 2 = place 1: after the regular
    WaveGame game(std::move(content), SavedWave(8));
    WaveManager& waves = game.Waves();
    const EnemySettings& settings = game.Content().enemySettings;
    ASSERT_GE(settings.touristChildCount, 2);
    ASSERT_TRUE(game.StepUntil([&] { return waves.TargetCount() > 0 && !waves.IsSpawning(); }));
    EnemyController* tourist = waves.SpawnedEnemies()[1];
    ASSERT_EQ(TypeOf(*tourist), BossType::Tourist);
    const float diedAt = tourist->Movement().Distance();
    game.KillAll();
    const double killedAt = game.Runtime().GetTime().ScaledTime();

    int children = 0;
    bool completedEarly = false;
    ASSERT_TRUE(game.StepUntil([&] {
        for (EnemyController* child : std::vector<EnemyController*>(waves.SpawnedEnemies())) {
            EXPECT_EQ(child->Stats(), waves.SmallLooks().Unlocked()[0]->Stats());
            EXPECT_NEAR(child->Movement().Distance(), diedAt + settings.touristChildOffset,
                        settings.touristChildRange + 0.01f);
            ++children;
            WaveGame::Kill(*child);
        }
        if (waves.GetCounts().wavesCompleted > 0 && children < settings.touristChildCount) {
            completedEarly = true;
        }
        return waves.GetCounts().wavesCompleted > 0;
    }));
    EXPECT_FALSE(completedEarly);
    EXPECT_EQ(children, settings.touristChildCount);
    const double lastDelayOver =
        settings.touristAbilityDelay + settings.touristChildCount * settings.touristChildDelay;
    EXPECT_GE(game.Runtime().GetTime().ScaledTime() - killedAt, lastDelayOver - 0.02);
    EXPECT_EQ(waves.Wave(), 9);
}

// Content loading refuses an empty boss list; a balance built without one still plays its
// cycle ends, as regular waves that end when their enemies are gone.
TEST(WaveSpawnTest, WithoutBossesACycleEndIsPlayedAsARegularWave) {
    GameContent content = BossContent(3, {0.0f, 0.0f});
    content.balance.bossList.clear();
    WaveGame game(std::move(content), SavedWave(2));
    WaveManager& waves = game.Waves();
    ASSERT_TRUE(game.StepUntil([&] { return waves.CurrentEnemyCount() == 3; }));
    EXPECT_FALSE(waves.BossWave());
    EXPECT_EQ(waves.TargetCount(), 3);
    EXPECT_EQ(BossPlace(waves.SpawnedEnemies()), -1);
    game.KillAll();
    EXPECT_TRUE(game.StepUntil([&] { return waves.Wave() == 3; }));
}

// A Tourist that dies before any small look is unlocked still leaves its children, in basic
// looks, so its death does not leave the wave with fewer enemies than it promised.
TEST(WaveSpawnTest, ATouristsChildrenTakeBasicLooksWhileNoSmallLookIsUnlocked) {
    GameContent content = BossContent(1, {0.0f, 0.0f});
    for (EnemyVariation& look : content.balance.smallEnemyList) {
        look.unlockWave = 100;
    }
    WaveGame game(std::move(content), SavedWave(8));
    WaveManager& waves = game.Waves();
    ASSERT_TRUE(game.StepUntil([&] { return waves.CurrentEnemyCount() == 2; }));
    ASSERT_EQ(waves.SmallLooks().Count(), 0);
    ASSERT_EQ(TypeOf(*waves.SpawnedEnemies()[0]), BossType::Tourist);
    game.KillAll();
    const int children = game.Content().enemySettings.touristChildCount;
    ASSERT_TRUE(game.StepUntil([&] { return waves.CurrentEnemyCount() == children; }));
    for (EnemyController* child : waves.SpawnedEnemies()) {
        EXPECT_EQ(child->Stats(), waves.BasicLooks().Unlocked()[0]->Stats());
    }
}

// The spawner clears its own flag however it is stopped: switching the loop off mid-wave leaves
// no "still spawning" behind to hold a later completion back. While it runs, the loop says which
// routine the wave waits in.
TEST(WaveSpawnTest, TheSpawnersFlagGoesWithItsRoutineAndTheLoopSaysWhereItWaits) {
    GameContent content = WaveGame::LoadContent();
    content.timing.spawnDelayDefaultMin = content.timing.spawnDelayDefaultMax = 5.0f;
    WaveGame game(std::move(content));
    WaveManager& waves = game.Waves();
    ASSERT_TRUE(game.StepUntilSpawned(1));
    game.Step();
    ASSERT_TRUE(waves.IsSpawning());
    EXPECT_NE(waves.WaitingIn().find("spawn enemies waiting for a routine it awaits"),
              std::string::npos)
        << waves.WaitingIn();

    waves.Object().SetActive(false);
    EXPECT_FALSE(waves.IsSpawning());
    EXPECT_EQ(waves.WaitingIn(), "");
}
