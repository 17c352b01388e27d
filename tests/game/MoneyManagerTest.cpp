/*
 * Tests how MoneyManager loads, changes, saves and reports the balance. Each test runs a
 * MoneyFixture game, often with the save key seeded before the first frame, and compares views of
 * one balance: the exact double, the whole-unit value and the saved text. The text holds up to 15
 * significant digits, and the whole-unit value is the floor of what that text says. The manager's
 * instance and its events are static, so they outlast a game unless its teardown clears them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "MoneyFixture.h"

using Coins::MoneyManager;

namespace {

// Every OnMoneyUpdated payload while it lives.
struct MoneyEvents {
    // Declared before the connection, so it is destroyed after it and the handler cannot write to
    // a dead vector. The handler captures `this`, so the object must stay where it was made.
    std::vector<double> values;
    engine::ScopedConnection connection =
        MoneyManager::OnMoneyUpdated.Subscribe([this](double v) { values.push_back(v); });
};

int ErrorLines(engine::Runtime& runtime) {
    int count = 0;
    for (const engine::Log::Line& line : runtime.GetLog().Lines()) {
        count += line.level == engine::Log::Level::Error ? 1 : 0;
    }
    return count;
}

// The saved text left by a game over `stored` in which `play` runs after the first frame.
std::string PlayAndSave(std::optional<std::string> stored,
                        const std::function<void(MoneyManager&)>& play) {
    MoneyFixture game;
    if (stored) {
        game.runtime.Prefs().SetString(MoneyManager::SaveKey, *stored);
    }
    play(game.StartAndLoad());
    return game.Saved();
}

}  // namespace

TEST(MoneyManagerTest, LoadsTheSavedBalanceOnTheFirstFrame) {
    struct Case {
        std::optional<std::string> stored;
        double exact;
        double shown;
        const char* savedAfter;
        // A missing key is a new game, not damage: it gives the same 30 but logs no error.
        bool reportsDamage;
    };
    const Case cases[] = {
        {std::nullopt, 30.0, 30.0, "30", false},
        {"12.7", 12.7, 12.0, "12.7", false},
        {"0.3", 0.3, 0.0, "0.3", false},
        {"1E+15", 1e15, 1e15, "1E+15", false},
        {"1.5E+15", 1.5e15, 1.5e15, "1.5E+15", false},
        // Damaged saves fall back to a new game's balance, with one line, and are rewritten.
        {"abc", 30.0, 30.0, "30", true},
        {"", 30.0, 30.0, "30", true},
        {"12,7", 30.0, 30.0, "30", true},
        {"12.7 coins", 30.0, 30.0, "30", true},
        {"NaN", 30.0, 30.0, "30", true},
        {"-4", 30.0, 30.0, "30", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(no key)"));
        MoneyFixture game;
        if (c.stored) {
            game.runtime.Prefs().SetString(MoneyManager::SaveKey, *c.stored);
        }
        // Subscribed before Start() so that the event raised by the load is caught too. The load
        // must raise it once, with the whole-unit value, such as 12 for 12.7.
        MoneyEvents events;
        MoneyManager& money = game.Start();
        EXPECT_EQ(money.Value(), 0.0) << "nothing is loaded before the first frame";
        EXPECT_TRUE(events.values.empty());

        game.Frames(1);
        EXPECT_EQ(money.ExactValue(), c.exact);
        EXPECT_EQ(money.Value(), c.shown);
        EXPECT_EQ(events.values, std::vector<double>{c.shown});
        EXPECT_EQ(game.Saved(), c.savedAfter);
        EXPECT_EQ(ErrorLines(game.runtime), c.reportsDamage ? 1 : 0);
        game.Frames(2);
        EXPECT_EQ(events.values.size(), 1u) << "loaded once";
    }
}

// Every case plays twice: once to make the text, then again from that text with no change, which
// must save the same text. Near the limit, 999999999999999 + 2 needs 16 digits, so it is saved as
// 1E+15 and the last unit is lost.
TEST(MoneyManagerTest, SavesTheExactBalanceAsDecimalTextOnEveryChange) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::function<void(MoneyManager&)> play;
        const char* saved;
        double shownAfterReload;
    };
    const Case cases[] = {
        {"0.1 + 0.2", "0",
         [](MoneyManager& m) {
             // In doubles 0.1 + 0.2 is 0.30000000000000004. Fifteen digits drop the tail, so the
             // text is 0.3 and the balance shown is 0.
             m.AddValue(0.1);
             m.AddValue(0.2);
         },
         "0.3", 0.0},
        {"three enemies of 0.4 make 1.2, of which 1 is spendable", "0",
         [](MoneyManager& m) {
             for (int i = 0; i < 3; ++i) {
                 m.AddValue(0.4);
             }
         },
         "1.2", 1.0},
        {"a balance of 12.7 keeps its fraction", std::nullopt,
         [](MoneyManager& m) { m.SubtractValue(17.3); }, "12.7", 12.0},
        {"1e15 scale keeps 15 digits", "999999999999990", [](MoneyManager& m) { m.AddValue(9.0); },
         "999999999999999", 999999999999999.0},
        {"past 15 digits the text rounds", "999999999999999",
         [](MoneyManager& m) { m.AddValue(2.0); }, "1E+15", 1e15},
        {"large balances in scientific notation", "1.5E+15",
         [](MoneyManager& m) { m.AddValue(2.5e14); }, "1.75E+15", 1.75e15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string saved = PlayAndSave(c.stored, c.play);
        EXPECT_EQ(saved, c.saved);
        // No balance is negative, so a -1 left here means the second game never ran its callback.
        double reloaded = -1.0;
        EXPECT_EQ(PlayAndSave(saved, [&](MoneyManager& m) { reloaded = m.Value(); }), saved)
            << "a reload must leave the text as it was";
        EXPECT_EQ(reloaded, c.shownAfterReload);
    }
}

// Ten shares of 0.1 add up to 0.9999999999999999 in doubles; the whole coin they make must
// count, as it will after a restart.
TEST(MoneyManagerTest, ShownBalanceIsTheFloorOfTheSavedBalance) {
    MoneyFixture game;
    game.runtime.Prefs().SetString(MoneyManager::SaveKey, "0");
    MoneyManager& money = game.StartAndLoad();
    for (int i = 0; i < 10; ++i) {
        money.AddValue(0.1);
        // Nine shares save as 0.9 and show 0. The tenth makes 0.9999999999999999, which is 1 at 15
        // digits, so 1 is shown although the double is still below it.
        EXPECT_EQ(money.Value(), i < 9 ? 0.0 : 1.0) << "after share " << i + 1;
    }
    EXPECT_LT(money.ExactValue(), 1.0) << "the exact sum is kept as it is";
    EXPECT_EQ(game.Saved(), "1");
}

TEST(MoneyManagerTest, SpendingTakesEffectAtOnceAndNeverLeavesANegativeBalance) {
    MoneyFixture game;
    MoneyManager& money = game.StartAndLoad();
    money.SubtractValue(12.5);
    EXPECT_EQ(money.ExactValue(), 17.5);
    EXPECT_EQ(money.Value(), 17.0);
    // Asks for more than the 17.5 left: the balance stops at 0 instead of the call being refused.
    money.SubtractValue(50.0);
    EXPECT_EQ(money.ExactValue(), 0.0);
    EXPECT_EQ(game.Saved(), "0");
}

TEST(MoneyManagerTest, RaisesOnMoneyUpdatedOnlyWhenTheBalanceChanges) {
    MoneyFixture game;
    game.runtime.Prefs().SetString(MoneyManager::SaveKey, "2");
    MoneyManager& money = game.StartAndLoad();
    MoneyEvents events;
    money.AddValue(0.0);
    money.SubtractValue(0.0);
    EXPECT_TRUE(events.values.empty());
    // From 2 the exact balance goes to 2.6, 3.2 and 0, raising 2, 3 and 0. The first event repeats
    // the whole-unit value that was there before, because the exact balance did move.
    money.AddValue(0.6);
    money.AddValue(0.6);
    money.SubtractValue(10.0);
    money.SubtractValue(1.0);  // nothing left to take
    EXPECT_EQ(events.values, (std::vector<double>{2.0, 3.0, 0.0}))
        << "every change of the exact balance, with the whole-unit balance";
}

TEST(MoneyManagerTest, RefusesNegativeAndNonFiniteAmounts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::function<void(MoneyManager&)> call;
    };
    const Case cases[] = {
        {"AddValue(-5)", [](MoneyManager& m) { m.AddValue(-5.0); }},
        {"AddValue(NaN)", [nan](MoneyManager& m) { m.AddValue(nan); }},
        {"AddValue(inf)", [inf](MoneyManager& m) { m.AddValue(inf); }},
        {"SubtractValue(-5)", [](MoneyManager& m) { m.SubtractValue(-5.0); }},
        {"SubtractValue(NaN)", [nan](MoneyManager& m) { m.SubtractValue(nan); }},
        {"SubtractValue(inf)", [inf](MoneyManager& m) { m.SubtractValue(inf); }},
        {"AddValueFromEnemy(-1)", [](MoneyManager& m) { m.AddValueFromEnemy(-1.0, {}); }},
        {"AddValueFromBoss(NaN)", [nan](MoneyManager& m) { m.AddValueFromBoss(nan, {}); }},
        {"AddValueFromReward(inf)", [inf](MoneyManager& m) { m.AddValueFromReward(inf, {}); }},
        {"AddValueFromStarter(-3)", [](MoneyManager& m) { m.AddValueFromStarter(-3.0, 2, {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoneyFixture game;
        MoneyManager& money = game.StartAndLoad();
        MoneyEvents events;
        c.call(money);
        // Longer than a one second flight that credits halfway, so a payout started by mistake
        // would have changed the balance by now.
        game.RunSeconds(1.5f);
        EXPECT_EQ(money.ExactValue(), 30.0);
        EXPECT_TRUE(events.values.empty());
        EXPECT_TRUE(money.ActiveCoins().empty());
        EXPECT_EQ(game.Saved(), "30");
        EXPECT_EQ(ErrorLines(game.runtime), 1);
    }
}

// A purchase before the first frame (another manager's first frame may come earlier) must not
// overwrite the saved balance with what it takes from a balance of 0.
TEST(MoneyManagerTest, AChangeBeforeTheFirstFrameStartsFromTheSavedBalance) {
    MoneyFixture game;
    game.runtime.Prefs().SetString(MoneyManager::SaveKey, "100");
    MoneyManager& money = game.Start();
    // The saved balance has to be loaded inside this call: 100 - 30 is 70. Taking 30 from an
    // unloaded 0 would stop at 0, and that 0 would replace the saved 100.
    money.SubtractValue(30.0);
    EXPECT_EQ(money.Value(), 70.0);
    game.Frames(2);
    EXPECT_EQ(money.Value(), 70.0);
    EXPECT_EQ(game.Saved(), "70");
}

TEST(MoneyManagerTest, TearingDownLeavesNoInstanceAndNoHandler) {
    {
        MoneyFixture game;
        // Coins credit after half a second, so three frames later they are still in flight when
        // the scope ends. The static instance and events must be cleared even then, or the next
        // test in the process would meet them.
        game.StartAndLoad().AddValueFromEnemy(10.0, {});
        ASSERT_EQ(MoneyManager::Instance(), game.manager);
        game.Frames(3);
    }
    EXPECT_EQ(MoneyManager::Instance(), nullptr);
    EXPECT_EQ(MoneyManager::OnMoneyUpdated.HandlerCount(), 0u);
    EXPECT_EQ(Coins::CoinController::OnTargetReached.HandlerCount(), 0u);
}
