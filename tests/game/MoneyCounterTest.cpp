/*
 * Checks what a player sees of the balance: the counter's text, its pop and the spot where coins
 * land. A CounterGame builds the counter first, then Start() points a MoneyManager at the
 * counter's own icon, and the tests advance the game in frames of 1/60 second. A balance change
 * reaches the text after the settings' text delay, while the pop begins at once. Start money and
 * saved keys have to be in place before the first frame, which loads the balance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MoneyFixture.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Coins/MoneyCheat.h"
#include "game/Systems/LoadManager.h"
#include "game/UI/MoneyCounter.h"
#include "game/UI/ShadowText.h"

using Coins::MoneyManager;
using UI::MoneyCounter;

namespace {

// A money game whose coins fly to the icon of a counter in a HUD panel.
struct CounterGame : MoneyFixture {
    MoneyCounter* counter = nullptr;

    CounterGame() {
        engine::SceneObject& panel = runtime.CreateObject("Money Counter");
        auto& rect = panel.AddComponent<engine::RectTransform>();
        rect.SetSize({330.0f, 110.0f});
        counter = &MoneyCounter::Create(panel, settings, sprites);
    }
    // Hides the fixture's Start() instead of overriding it, so StartAndLoad() would still run the
    // fixture's version and aim at `target`. Tests here call this one and then step the first
    // frame themselves.
    MoneyManager& Start() {
        engine::Transform* icon = MoneyCounter::FindIcon(counter->Object());
        EXPECT_NE(icon, nullptr);
        target.SetActive(false);
        manager = &runtime.CreateObject("MoneyManager")
                       .AddComponent<MoneyManager>(
                           settings, balance, *icon,
                           [this](engine::SceneObject& parent) -> Coins::CoinController& {
                               return Coins::CoinController::CreateFromTemplate(parent, settings,
                                                                                sprites);
                           });
        manager->Initialize();
        return *manager;
    }
    std::string Shown() const { return counter->DisplayText().TextFace().text; }
    float PanelScale() const { return counter->GetTransform().LocalScale().x; }
};

}  // namespace

TEST(MoneyCounterTest, ANewGameShowsTheStartMoneyTextDelayAfterTheFirstFrame) {
    CounterGame game;
    game.balance.startMoney = 1250.0;
    game.Start();
    game.Frames(1);
    EXPECT_EQ(game.Shown(), "");
    // Three frames, 0.05 of the 0.1 second delay; the six after them bring it to 0.15. 1250 is
    // then shown as 1.3K, rounded to one decimal.
    game.RunSeconds(0.05f);
    EXPECT_EQ(game.Shown(), "") << "still within the text delay";
    game.RunSeconds(0.1f);
    EXPECT_EQ(game.Shown(), "1.3K");
    EXPECT_EQ(game.counter->DisplayText().TextShadow().text, "1.3K");
}

TEST(MoneyCounterTest, TwoChangesWithinTheDelayShowOnlyTheSecond) {
    CounterGame game;
    MoneyManager& money = game.Start();
    game.RunSeconds(0.5f);
    ASSERT_EQ(game.Shown(), "30");

    // 30 + 970 makes 1000 and, two frames later, 500 more makes 1500. The loop records a text only
    // when it differs from the last one, so showing 1000 on the way would add a third entry.
    money.AddValue(970.0);
    game.Frames(2);
    money.AddValue(500.0);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 30; ++frame) {
        game.Frames(1);
        if (shown.empty() || shown.back() != game.Shown()) {
            shown.push_back(game.Shown());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"30", "1.5K"}));
}

TEST(MoneyCounterTest, ThePanelPopsOnEveryChangeAndSettlesBack) {
    CounterGame game;
    MoneyManager& money = game.Start();
    game.RunSeconds(0.5f);
    ASSERT_FLOAT_EQ(game.PanelScale(), 1.0f);
    game.runtime.GetTime().SetTimeScale(0.0f);  // the pop runs on real time

    // The fixture sets both the smallest and the largest pop scale to 1.2, so the start is exact.
    // The later checks fall at 0.1 and 0.3 seconds of a 0.25 second pop.
    money.SubtractValue(5.0);
    EXPECT_FLOAT_EQ(game.PanelScale(), 1.2f) << "the pop starts at once";
    game.RunSeconds(0.1f);
    EXPECT_GT(game.PanelScale(), 1.0f);
    EXPECT_LT(game.PanelScale(), 1.2f);
    game.RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(game.PanelScale(), 1.0f);
}

TEST(MoneyCounterTest, ShowsTheBalanceOnceTheCoinsHaveLandedOnItsIcon) {
    CounterGame game;
    game.balance.startMoney = 0.0;
    game.settings.spreadDelayMin = game.settings.spreadDelayMax = 0.3f;
    // Without a pop the icon stays put, so every coin must land right on it.
    game.settings.panelMinScale = game.settings.panelMaxScale = 1.0f;
    MoneyManager& money = game.Start();
    game.RunSeconds(0.5f);
    ASSERT_EQ(game.Shown(), "0");

    // Three coins carry 500 each and start 0.3 seconds apart, so they credit at about 0.5, 0.8 and
    // 1.1 seconds. At 0.7 only the first has credited and passed the text delay; at 1.7 the last
    // flight, ending near 1.6, is over as well.
    money.AddValueFromReward(1500.0, {0.0f, -3.0f});
    game.RunSeconds(0.7f);
    EXPECT_EQ(game.Shown(), "500") << "one of three coins has credited";
    game.RunSeconds(1.0f);
    EXPECT_EQ(game.Shown(), "1.5K");

    const engine::Vector3 icon = MoneyCounter::FindIcon(game.counter->Object())
                                     ->Owner()
                                     .GetComponent<engine::RectTransform>()
                                     ->WorldCenter();
    std::vector<Coins::CoinController*> coins;
    money.Object().GetComponentsInChildren(coins, true);
    // The pool lends its coins in order; the first three carried the reward.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(coins[i]->GetTransform().Position().x, icon.x, 1e-3f);
        EXPECT_NEAR(coins[i]->GetTransform().Position().y, icon.y, 1e-3f);
    }
}

TEST(MoneyCheatTest, ShowsOnlyInACheatsBuildAndMultipliesTheBalanceByAHundred) {
    for (bool cheats : {false, true}) {
        SCOPED_TRACE(cheats ? "cheats" : "no cheats");
        CounterGame game;
        auto& load = game.runtime.CreateObject("LoadManager")
                         .AddComponent<LoadManager>(LoadManager::Settings{.cheatsEnabled = cheats});
        load.Initialize();
        game.runtime.Prefs().SetString(MoneyManager::SaveKey, "12.7");
        MoneyManager& money = game.Start();
        auto* cheat = game.counter->Object().Find("Money Cheat")->GetComponent<Coins::MoneyCheat>();
        ASSERT_NE(cheat, nullptr);
        game.Frames(1);
        EXPECT_EQ(cheat->Object().ActiveSelf(), cheats);
        if (cheats) {
            cheat->OnPointerClick({});
            // The click multiplies the exact balance: 12.7 becomes 1270, where the whole-unit
            // balance of 12 would give 1200.
            EXPECT_DOUBLE_EQ(money.ExactValue(), 1270.0);
        }
    }
}
