/*
 * Builds the shipped game scene and checks the money path from end to end: manager, flying coins,
 * counter text and a tap on the cheat button. Content and the onboarding mark are ready before
 * SceneBuilder runs, and the tests then drive the runtime frame by frame. Expected amounts come
 * from the loaded content rather than fixed numbers, so another start balance needs no change here
 * as long as it is whole.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputDriver.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Coins/CoinController.h"
#include "game/Coins/MoneyManager.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SceneBuilder.h"
#include "game/Tools/Utils.h"
#include "game/UI/MoneyCounter.h"
#include "game/UI/ShadowText.h"
#include "tests/support/PastOnboarding.h"
#include "tests/support/ShippedContent.h"

// The game scene wires the HUD's counter, the manager and its coins together: a new game shows
// the designers' start money, and an enemy's coins land on the counter's icon.
TEST(MoneySceneTest, CoinsOfTheGameSceneFlyToTheHudCounter) {
    ShippedContent shipped;
    ASSERT_EQ(shipped.Load(), "");
    engine::Runtime runtime({.echoLog = false});
    PastOnboarding::Mark(runtime.Prefs());
    SceneBuilder(runtime, shipped.Content(), shipped.Sprites()).BuildGameScene();

    Coins::MoneyManager* money = Coins::MoneyManager::Instance();
    ASSERT_NE(money, nullptr);
    engine::SceneObject* hud = runtime.FindObject("Game Canvas")->Find("HUD");
    auto* counter = hud->Find("Money Counter")->GetComponent<UI::MoneyCounter>();
    ASSERT_NE(counter, nullptr);
    // Half a second: the first frame loads the balance, the rest give the counter time to show it.
    for (int frame = 0; frame < 30; ++frame) {
        runtime.Step(1.0f / 60.0f);
    }
    const double startMoney = shipped.Content().balance.startMoney;
    // Value() is the floor of the balance, so this holds only for a whole start balance.
    EXPECT_EQ(money->Value(), startMoney);
    EXPECT_EQ(counter->DisplayText().TextFace().text, Utils::FormatMoney(startMoney));

    money->AddValueFromEnemy(12.0, {0.0f, 0.0f});
    // Taken now, while the coin is in flight; its position is read through this pointer after
    // three seconds of frames, when it has landed.
    Coins::CoinController* coin = money->ActiveCoins().front();
    for (int frame = 0; frame < 180; ++frame) {
        runtime.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(money->Value(), startMoney + 12.0);
    EXPECT_EQ(counter->DisplayText().TextFace().text, Utils::FormatMoney(startMoney + 12.0));
    const engine::Vector3 icon = UI::MoneyCounter::FindIcon(*hud)
                                     ->Owner()
                                     .GetComponent<engine::RectTransform>()
                                     ->WorldCenter();
    // The counter pops while the coins land, so the icon it aimed at may sit a little off.
    EXPECT_LT(engine::Vector2::Distance(coin->GetTransform().Position().XY(), icon.XY()), 0.3f);
}

TEST(MoneySceneTest, ATapOnTheMoneyCheatMultipliesTheMoneyByAHundredInACheatsBuild) {
    ShippedContent shipped;
    ASSERT_EQ(shipped.Load(/*withSprites=*/false), "");
    // The cheat switch has to be on before the builder is given the content.
    shipped.Content().loadManager.cheatsEnabled = true;
    engine::Runtime runtime({.echoLog = false});
    PastOnboarding::Mark(runtime.Prefs());
    SceneBuilder(runtime, shipped.Content(), shipped.Sprites()).BuildGameScene();
    runtime.Step(1.0f / 60.0f);

    Coins::MoneyManager* money = Coins::MoneyManager::Instance();
    ASSERT_NE(money, nullptr);
    const double startMoney = money->Value();
    engine::SceneObject* cheat = runtime.FindObject("Game Canvas")->Find("Money Cheat");
    ASSERT_TRUE(cheat != nullptr && cheat->ActiveInHierarchy());
    const engine::Vector2 button = cheat->GetComponent<engine::RectTransform>()->WorldCenter().XY();
    engine::InputDriver finger(runtime.Input());
    // Press and release get a frame each, so the event system handles them apart, and both are at
    // the button's centre so that they count as one tap.
    ASSERT_TRUE(finger.PointerDownWorld(button));
    runtime.Step(1.0f / 60.0f);
    finger.PointerUpWorld(button);
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(money->Value(), startMoney * 100.0);
}
