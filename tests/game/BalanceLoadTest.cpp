/*
 * Checks loading the balance from JSON files: a good folder gives its values back, certain fields
 * fall back to defaults, and a bad folder gives an error instead of settings. The tests follow one
 * path: fill a BalanceFixture, change its JSON where needed, write it, call BalanceSettings::Load
 * on its root and look at the result. Ok() is asserted before Value() or Error() is used, so a
 * failed load ends the test with its message. Error texts are compared whole, path included, so a
 * change of wording in the loader has to be made here too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

#include "game/Systems/BalanceSettings.h"
#include "tests/game/BalanceFixture.h"

TEST(BalanceLoadTest, ReadsEveryFieldAndTheFilesItNames) {
    BalanceFixture fixture("balance_reads");
    fixture.Write();
    auto loaded = BalanceSettings::Load(fixture.Root());
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const BalanceSettings& balance = loaded.Value();
    EXPECT_EQ(balance.cycleLength, 2);
    EXPECT_EQ(balance.startMoney, 20.0);
    EXPECT_EQ(balance.bossSpawnMargin, (engine::Vector2{0.5f, 0.5f}));
    // The health curve has the single key [1, 2], so wave 7, far past that key, still reads 2.
    EXPECT_FLOAT_EQ(balance.GetEnemyHealthMultiplier(7), 2.0f);
    EXPECT_EQ(balance.tierStep, 2);
    EXPECT_EQ(balance.tierChance.probability, (std::vector<float>{80.0f, 20.0f}));
    EXPECT_EQ(balance.tierChance.startAtWave, 2);
    EXPECT_EQ(balance.tierChance.totalChance, "100%");
    EXPECT_EQ(balance.smallEnemyStats.value, 0.5);
    // The size is asserted, not just expected, because the lines below index the list and would
    // read past the end of an empty one.
    ASSERT_EQ(balance.smallEnemyList.size(), 1u);
    EXPECT_EQ(balance.smallEnemyList[0].unlockWave, 2);
    EXPECT_EQ(balance.smallEnemyList[0].skinName, "small_red");
    EXPECT_FALSE(balance.smallEnemyList[0].Unlocked());
    ASSERT_EQ(balance.bossList.size(), 1u);
    EXPECT_EQ(balance.bossList[0].bossType, BossType::Fat);
    ASSERT_NE(balance.basicEnemyStats.setup, nullptr);
    EXPECT_EQ(balance.basicEnemyStats.setup->hitPoint, (engine::Vector2{0.0f, 0.25f}));
    // Records naming the same setup file share one setup.
    EXPECT_EQ(balance.basicEnemyStats.setup, balance.bossList[0].setup);
}

// The six fields the balance gives a default may be left out and read as that default; written,
// they are read as written. Every other field stays required.
TEST(BalanceLoadTest, FieldsWithADesignDefaultMayBeLeftOut) {
    // Names and values are paired by index, and the float lists compared below use the same order;
    // a new field has to be added at the same place in each of them.
    const char* fields[] = {"baseDamage",     "damageMultiplier", "towerPriceRatio",
                            "baseTimeLength", "timeLengthStep",   "minimumTimeLength"};
    BalanceFixture written("balance_defaults_written");
    // These differ from both the fixture's numbers and the defaults, so a loader that ignored a
    // written field would be caught.
    const double values[] = {30.0, 1.5, 4.0, 2.0, 0.05, 0.4};
    for (size_t i = 0; i < std::size(fields); ++i) {
        written.balance[fields[i]] = values[i];
    }
    written.Write();
    auto loaded = BalanceSettings::Load(written.Root());
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const BalanceSettings& set = loaded.Value();
    // These checks come before loaded is assigned again below, as set may refer into the result
    // that the assignment replaces.
    EXPECT_EQ((std::vector<float>{set.baseDamage, set.damageMultiplier, set.towerPriceRatio,
                                  set.baseTimeLength, set.timeLengthStep, set.minimumTimeLength}),
              (std::vector<float>{30.0f, 1.5f, 4.0f, 2.0f, 0.05f, 0.4f}));

    BalanceFixture leftOut("balance_defaults_left_out");
    // The fixture writes these fields with numbers equal to the defaults, so they must be erased
    // for the second load to prove anything about a field left out.
    for (const char* field : fields) {
        leftOut.balance.erase(field);
    }
    leftOut.Write();
    loaded = BalanceSettings::Load(leftOut.Root());
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const BalanceSettings& defaults = loaded.Value();
    EXPECT_EQ((std::vector<float>{defaults.baseDamage, defaults.damageMultiplier,
                                  defaults.towerPriceRatio, defaults.baseTimeLength,
                                  defaults.timeLengthStep, defaults.minimumTimeLength}),
              (std::vector<float>{25.0f, 1.25f, 3.0f, 1.0f, 0.02f, 0.0f}));
}

TEST(BalanceLoadTest, EachFaultStopsWithOneLine) {
    struct Case {
        const char* name;
        // Changes the JSON in memory before it is written, so each case differs from a loadable
        // folder by one fault.
        std::function<void(BalanceFixture&)> spoil;
        // The file the message must blame, which is the one holding the fault and not necessarily
        // the balance file: a bad startAtWave is reported against Chance.json.
        std::string file;
        std::string expected;
    };
    const std::string balanceFile = "BalanceSettings.json";
    const Case cases[] = {
        {"cycle length 0", [](BalanceFixture& f) { f.balance["cycleLength"] = 0; }, balanceFile,
         "cycleLength must be between 1 and 100000, got 0"},
        {"missing field", [](BalanceFixture& f) { f.balance.erase("startMoney"); }, balanceFile,
         "missing field \"startMoney\""},
        {"wrong type", [](BalanceFixture& f) { f.balance["startMoney"] = "lots"; }, balanceFile,
         "field \"startMoney\" must be a number, got \"lots\""},
        {"bad nested field", [](BalanceFixture& f) { f.balance["bossList"][0]["speed"] = "slow"; },
         balanceFile, "field \"bossList[0].speed\" must be a number, got \"slow\""},
        {"boss without a boss type",
         [](BalanceFixture& f) { f.balance["bossList"][0]["bossType"] = 0; }, balanceFile,
         "bossList[0].bossType must be 1 (Fat) to 4 (Tourist) for a boss, got 0"},
        {"no bosses", [](BalanceFixture& f) { f.balance["bossList"] = nlohmann::json::array(); },
         balanceFile, "bossList must have at least one entry"},
        {"no basic look at wave 1",
         [](BalanceFixture& f) { f.balance["basicEnemyList"][0]["unlockWave"] = 2; }, balanceFile,
         "basicEnemyList must have an entry with unlockWave 1"},
        {"empty wave", [](BalanceFixture& f) { f.balance["chaosEnemyCountFrom"] = 0; }, balanceFile,
         "chaosEnemyCountFrom must be between 1 and 500, got 0"},
        {"dead on arrival", [](BalanceFixture& f) { f.balance["basicEnemyStats"]["health"] = 0; },
         balanceFile, "basicEnemyStats.health must be above 0, got 0.00"},
        {"margin out of order",
         [](BalanceFixture& f) {
             // Two plain numbers in braces become a JSON array, the same shape as the fixture's
             // [0.5, 0.5], so only the order is wrong and not the type.
             f.balance["bossSpawnMargin"] = {0.8, 0.2};
         },
         balanceFile, "bossSpawnMargin must hold 0 <= x <= y <= 1, got [0.80, 0.20]"},
        {"missing tier chance file",
         [](BalanceFixture& f) { f.balance["tierChance"] = "Missing.json"; }, "Missing.json",
         "cannot be opened (No such file or directory)"},
        {"bad tier chance", [](BalanceFixture& f) { f.chance["startAtWave"] = 0; }, "Chance.json",
         "startAtWave must be between 1 and 100000, got 0"},
        {"bad setup", [](BalanceFixture& f) { f.setup.erase("healthbarScale"); }, "Setup.json",
         "missing field \"healthbarScale\""},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps faults from adding up. The name can be reused because
        // the previous fixture is destroyed, and its folder removed, at the end of each pass.
        BalanceFixture fixture("balance_faults");
        c.spoil(fixture);
        fixture.Write();
        auto loaded = BalanceSettings::Load(fixture.Root());
        ASSERT_FALSE(loaded.Ok()) << c.name;
        EXPECT_EQ(loaded.Error(), fixture.SettingsFile(c.file) + ": " + c.expected) << c.name;
    }
}

TEST(BalanceLoadTest, ParseErrorNamesLineAndColumn) {
    BalanceFixture fixture("balance_parse");
    fixture.Write();
    // Overwrites just the balance file after a full Write(), leaving its two companions valid. The
    // comma after 10 is missing, so the parser trips over "x" on the third line; that token fills
    // columns 3 to 5, and the error gives the column where it ends.
    fixture.WriteText("BalanceSettings.json", "{\n  \"cycleLength\": 10\n  \"x\": 1\n}\n");
    auto loaded = BalanceSettings::Load(fixture.Root());
    ASSERT_FALSE(loaded.Ok());
    EXPECT_EQ(loaded.Error(), fixture.SettingsFile("BalanceSettings.json") +
                                  ": parse error at line 3, column 5: syntax error while parsing "
                                  "object - unexpected string literal; expected '}'");
}

// The shipped numbers keep the promises the game makes a new player.
