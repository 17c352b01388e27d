/*
 * Checks the arithmetic of the balance rules on settings built in memory, with no files involved.
 * Each test sets the public fields its formula reads and compares results worked out by hand,
 * mostly from tables of cases. Cycle progress links two of the rules: GetCycleValues computes it,
 * and the caller hands it to CalculateEnemyCount, which uses it once chaos has begun. Rounding,
 * clamping and the first and last wave of a ramp get their own rows, since a small change in a
 * formula shows there first.
 */
#include <gtest/gtest.h>

#include "game/Systems/BalanceSettings.h"

// Exact comparison works because both sides are the same float literals with no arithmetic between
// them.
TEST(BalanceSettingsTest, ConstructorDefaults) {
    BalanceSettings balance;
    EXPECT_EQ(balance.baseDamage, 25.0f);
    EXPECT_EQ(balance.damageMultiplier, 1.25f);
    EXPECT_EQ(balance.towerPriceRatio, 3.0f);
    EXPECT_EQ(balance.baseTimeLength, 1.0f);
    EXPECT_EQ(balance.timeLengthStep, 0.02f);
    EXPECT_EQ(balance.minimumTimeLength, 0.0f);
}

// Waves count from 1 and cycles from 0, so the rows fit cycle = (wave − 1) / cycleLength in whole
// numbers. Wave 15 with length 10 gives 14 / 10 = 1, a cycle from 11 to 20 and progress (15 − 11)
// / (20 − 11) = 4/9. Progress reaches 1 on the last wave of a cycle, not on the first of the next.
TEST(BalanceSettingsTest, CycleValues) {
    struct Case {
        int cycleLength, wave, cycle, start, end;
        float progress;
    };
    const Case cases[] = {
        {10, 1, 0, 1, 10, 0.0f},
        {10, 2, 0, 1, 10, 1.0f / 9.0f},
        {10, 10, 0, 1, 10, 1.0f},
        {10, 11, 1, 11, 20, 0.0f},
        {10, 15, 1, 11, 20, 4.0f / 9.0f},
        {10, 20, 1, 11, 20, 1.0f},
        {10, 101, 10, 101, 110, 0.0f},
        {5, 5, 0, 1, 5, 1.0f},
        // One-wave cycles: start and end coincide, and IL of equal bounds is 0.
        {1, 7, 6, 7, 7, 0.0f},
    };
    for (const Case& c : cases) {
        BalanceSettings balance;
        balance.cycleLength = c.cycleLength;
        auto values = balance.GetCycleValues(c.wave);
        SCOPED_TRACE(testing::Message() << "cycleLength " << c.cycleLength << " wave " << c.wave);
        EXPECT_EQ(values.cycle, c.cycle);
        EXPECT_EQ(values.cycleStart, c.start);
        EXPECT_EQ(values.cycleEnd, c.end);
        EXPECT_FLOAT_EQ(values.progress, c.progress);
    }
}

// Before chaosFullAtWave the count runs from the first number at wave 1 to the second at the wave
// just before chaos. With 5 to 8 and chaos at 5, wave 3 is 2/3 of the way: 5 + 3 × 2/3 = 7.
TEST(BalanceSettingsTest, EnemyCountInTheDefaultRegime) {
    struct Case {
        int from, to, chaosFullAtWave, wave, expected;
    };
    const Case cases[] = {
        {5, 8, 5, 1, 5},
        {5, 8, 5, 2, 6},
        {5, 8, 5, 3, 7},
        {5, 8, 5, 4, 8},
        // L = 6.5 and 5.5: halves go to the even count.
        {6, 7, 4, 2, 6},
        {5, 6, 4, 2, 6},
        // chaosFullAtWave 2: IL(1, 1, w) has equal bounds and gives 0.
        {5, 9, 2, 1, 5},
        // Waves below 1 are clamped to the first count.
        {5, 9, 6, 0, 5},
    };
    for (const Case& c : cases) {
        BalanceSettings balance;
        balance.startEnemyCountFrom = c.from;
        balance.startEnemyCountTo = c.to;
        // Chaos counts far above the expected ones make a wave that lands in the wrong regime
        // obvious: progress 0.5 would then give 150.
        balance.chaosEnemyCountFrom = 100;
        balance.chaosEnemyCountTo = 200;
        balance.chaosFullAtWave = c.chaosFullAtWave;
        EXPECT_EQ(balance.CalculateEnemyCount(c.wave, 0.5f), c.expected)
            << c.from << ".." << c.to << " chaos at " << c.chaosFullAtWave << " wave " << c.wave;
    }
}

TEST(BalanceSettingsTest, EnemyCountInTheChaosRegimeFollowsTheCycle) {
    BalanceSettings balance;
    balance.cycleLength = 10;
    // Chaos starts on the first wave of the second cycle, so the first case has progress 0.
    balance.chaosFullAtWave = 11;
    balance.startEnemyCountFrom = 1;
    balance.startEnemyCountTo = 2;
    balance.chaosEnemyCountFrom = 10;
    // A spread of 9 over the nine steps of a ten-wave cycle adds one enemy per wave, which keeps
    // rounding out of these cases.
    balance.chaosEnemyCountTo = 19;
    struct Case {
        int wave, expected;
    };
    // progress w/9 through each cycle: 10 + 9 × progress; every cycle starts over at 10.
    for (const Case& c : {Case{11, 10}, Case{12, 11}, Case{15, 14}, Case{20, 19}, Case{21, 10},
                          Case{30, 19}, Case{991, 10}, Case{1000, 19}}) {
        float progress = balance.GetCycleValues(c.wave).progress;
        EXPECT_EQ(balance.CalculateEnemyCount(c.wave, progress), c.expected) << c.wave;
    }
    // 10.5 rounds to 10, 11.5 to 12.
    balance.chaosEnemyCountTo = 11;
    // Progress is passed by hand here, as no wave of a ten-wave cycle lies exactly halfway.
    EXPECT_EQ(balance.CalculateEnemyCount(11, 0.5f), 10);
    balance.chaosEnemyCountFrom = 11;
    balance.chaosEnemyCountTo = 12;
    EXPECT_EQ(balance.CalculateEnemyCount(11, 0.5f), 12);
}

TEST(BalanceSettingsTest, LoseDecrements) {
    BalanceSettings balance;
    balance.cycleLength = 10;
    balance.normalLoseFrom = 2;
    balance.normalLoseTo = 3;
    balance.bossLoseFrom = 3;
    balance.bossLoseTo = 6;
    // Both ramps end at this wave but start apart: the normal one climbs by 1 over the ten waves
    // from 3, the boss one by 3 over the three waves from 10. Outside its ramp each stays at its
    // nearer end, as waves 1, 5, 50 and 80 show.
    balance.loseLerpTargetWave = 13;
    struct Case {
        int wave;
        bool boss;
        int expected;
    };
    const Case cases[] = {
        // The normal ramp starts at wave 3; wave 12 computes 2.9, which floors to 2.
        {1, false, 2},
        {2, false, 2},
        {3, false, 2},
        {12, false, 2},
        {13, false, 3},
        {80, false, 3},
        // The boss ramp starts at the first boss wave (cycleLength): 3 + 3 × (w − 10) / 3.
        {5, true, 3},
        {10, true, 3},
        {11, true, 4},
        {12, true, 5},
        {13, true, 6},
        {50, true, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(balance.GetLoseDecrement(c.wave, c.boss), c.expected)
            << "wave " << c.wave << (c.boss ? " boss" : "");
    }
}

// The pool fits the larger of the two upper counts plus 10 spare: 35 + 10 = 45, then 40 + 10 = 50
// once the start count is the larger.
TEST(BalanceSettingsTest, EnemyPoolCount) {
    BalanceSettings balance;
    balance.startEnemyCountTo = 20;
    balance.chaosEnemyCountTo = 35;
    EXPECT_EQ(balance.GetEnemyPoolCount(), 45);
    balance.startEnemyCountTo = 40;
    EXPECT_EQ(balance.GetEnemyPoolCount(), 50);
}

TEST(BalanceSettingsTest, StatsGrowWithTheCurvesEvaluatedAtEachWave) {
    BalanceSettings balance;
    balance.healthMultiplier = engine::Curve::Linear(2.0f, 1.5f, 4.0f, 2.5f);
    balance.valueMultiplier = engine::Curve::Constant(1.1f);
    auto setup = std::make_shared<const EnemySetup>();
    const EnemyStats base(40.0, 3.0, 2.2f, BossType::Cop, setup);

    EnemyStats stats = EnemyStats::CreateBossStats(base);
    // The base stats are those of wave 1, so scaling to wave 1 applies no factor.
    balance.ScaleStatsToWave(stats, base, 1);
    EXPECT_EQ(stats.health, 40.0);
    EXPECT_EQ(stats.value, 3.0);

    // Health factors 1.5, 2, 2.5 for waves 2 to 4, then flat at 2.5.
    balance.ScaleStatsToWave(stats, base, 5);
    // One factor for each of waves 2 to 5, multiplied together: 1.5 × 2 × 2.5 × 2.5 = 18.75, so
    // health is 750.
    EXPECT_DOUBLE_EQ(stats.health, 40.0 * 1.5 * 2.0 * 2.5 * 2.5);
    // The curve works in float, so the factor is 1.1f widened to double; a plain 1.1 would differ
    // by more than the comparison allows.
    const double valueFactor = static_cast<double>(1.1f);
    EXPECT_DOUBLE_EQ(stats.value, 3.0 * valueFactor * valueFactor * valueFactor * valueFactor);
    EXPECT_EQ(stats.speed, 2.2f);
    EXPECT_EQ(stats.bossType, BossType::Cop);
    EXPECT_EQ(stats.setup, setup);

    // Stepping up one wave at a time gives exactly what a jump gives, so the wave loop's
    // incremental and recomputed stats never drift apart.
    EnemyStats stepped = EnemyStats::CreateBossStats(base);
    for (int wave = 2; wave <= 30; ++wave) {
        // This builds on what the stats already hold, so the loop must visit each wave once and in
        // order. The jump starts from the base anew.
        balance.IncreaseStatsToWave(stepped, wave);
        EnemyStats jumped = EnemyStats::CreateBossStats(base);
        balance.ScaleStatsToWave(jumped, base, wave);
        ASSERT_EQ(stepped.health, jumped.health) << wave;
        ASSERT_EQ(stepped.value, jumped.value) << wave;
    }
}

TEST(BalanceSettingsTest, RegularCopiesDropTheBossType) {
    const EnemyStats boss(100.0, 10.0, 1.5f, BossType::Hazmat, nullptr);
    EXPECT_EQ(EnemyStats::CreateRegularStats(boss).bossType, BossType::None);
    EXPECT_EQ(EnemyStats::CreateRegularStats(boss).health, 100.0);
    EXPECT_EQ(EnemyStats::CreateBossStats(boss).bossType, BossType::Hazmat);
}

TEST(BalanceSettingsTest, TowerPriceTiersAndPlots) {
    BalanceSettings balance;
    balance.tierStep = 3;
    balance.minimumTimeLength = 0.3f;
    balance.slotPriceMultiplier = engine::Curve::Linear(0.0f, 1.5f, 10.0f, 2.0f);
    // 10.8333 × 3 = 32.5 → 6.5 fives → 6 (even) → 30.
    EXPECT_EQ(balance.GetTowerPrice(32.5 / 3.0), 30.0);
    EXPECT_EQ(balance.GetTowerPrice(37.5 / 3.0), 40.0);
    // The results fit the argument less tierStep, held at 1 or above: 5 − 3 = 2, while 3 − 3 = 0
    // becomes 1.
    EXPECT_EQ(balance.GetBoughtTier(5), 2);
    EXPECT_EQ(balance.GetBoughtTier(3), 1);
    EXPECT_EQ(balance.GetNextTierDamage(25.0), 31.25);
    EXPECT_FLOAT_EQ(balance.GetNextTierTimeLength(1.0f), 0.98f);
    // 0.31 − 0.02 = 0.29 falls below the minimum of 0.3, so the minimum itself comes back.
    EXPECT_EQ(balance.GetNextTierTimeLength(0.31f), 0.3f);
    EXPECT_FLOAT_EQ(balance.GetSlotPriceMultiplier(4), 1.7f);
}
