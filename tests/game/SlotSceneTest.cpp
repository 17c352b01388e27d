#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Coins/MoneyManager.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SceneBuilder.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/UI/Buttons/BuyPlotButton.h"
#include "game/UI/Buttons/PressableButton.h"
#include "game/UI/Popup.h"
#include "game/UI/ShadowText.h"
#include "game/UI/Views/BuyPlotView.h"
#include "game/UI/Views/ViewManager.h"

namespace {

const std::filesystem::path kContent = TIERFALL_CONTENT_DIR;
constexpr float kFrame = 1.0f / 60.0f;

// The game scene of the real content with the board's managers, played by a finger, with the
// money the test saves.
class SlotScene {
public:
    explicit SlotScene(const std::string& money) {
        auto loaded = GameContent::Load(kContent);
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        content = std::move(loaded.Value());
        content.managerOrder = {"LoadManager", "ViewManager",  "AudioManager",
                                "SlotManager", "MoneyManager", "UIManager"};
        std::string error;
        EXPECT_TRUE(sprites.LoadFolder((kContent / "sprites").string(), &error)) << error;
        SceneBuilder(runtime, content, sprites).BuildGameScene();
        // After the load manager's reset of a new build; the balance loads on the first frame.
        runtime.Prefs().SetString(Coins::MoneyManager::SaveKey, money);
        Run(0.1f);
    }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            runtime.Step(kFrame);
        }
    }
    void TapAt(engine::Vector2 world) {
        ASSERT_TRUE(driver.PointerDownWorld(world));
        runtime.Step(kFrame);
        ASSERT_TRUE(driver.PointerUpWorld(world));
        // A pressable button clicks one frame after the release.
        runtime.Step(kFrame);
        runtime.Step(kFrame);
    }
    void TapView(const char* element) {
        engine::SceneObject* target = View().Object().Find(element);
        ASSERT_NE(target, nullptr) << element;
        TapAt(target->GetComponent<engine::RectTransform>()->WorldCenter().XY());
    }
    SlotController& Ground(int index) {
        SlotManager& slots = *SlotManager::Instance();
        return *slots.GetController(static_cast<int>(content.board.panelSlots.size()) + index);
    }
    BuyPlotView& View() {
        return *static_cast<BuyPlotView*>(ViewManager::Instance()->GetView(ViewType::BuyPlot));
    }
    std::string PriceLabel() {
        return View().Object().Find("Price Text")->GetComponent<ShadowText>()->TextFace().text;
    }

    GameContent content;
    engine::SpriteCatalog sprites;
    engine::Runtime runtime{{.echoLog = false}};
    engine::InputDriver driver{runtime.Input()};
};

int FirstLockedGroundSlot(const BoardLayout& board) {
    for (size_t i = 0; i < board.groundSlots.size(); ++i) {
        if (board.groundSlots[i].start == BoardLayout::SlotStart::Locked) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

TEST(SlotSceneTest, TheBoardOfTheGameSceneIsNumberedAndCountedFromItsLayout) {
    SlotScene game("1000");
    const BoardLayout& board = game.content.board;
    SlotManager* slots = SlotManager::Instance();
    ASSERT_NE(slots, nullptr);
    ASSERT_EQ(slots->SlotCount(),
              static_cast<int>(board.panelSlots.size() + board.groundSlots.size()));
    int free = 0;
    for (const BoardLayout::PanelSlot& slot : board.panelSlots) {
        free += slot.start == BoardLayout::SlotStart::Free;
    }
    for (size_t i = 0; i < board.groundSlots.size(); ++i) {
        SlotController& slot = game.Ground(static_cast<int>(i));
        EXPECT_EQ(static_cast<int>(slot.State()), static_cast<int>(board.groundSlots[i].start));
        EXPECT_EQ(slot.Position(), board.groundSlots[i].position);
        free += board.groundSlots[i].start == BoardLayout::SlotStart::Free;
    }
    EXPECT_EQ(slots->FreeTowerSlotCount(), free);
    EXPECT_EQ(slots->FreeTowerSlot(), slots->GetController(0));
    EXPECT_EQ(slots->SlotPrice(), game.content.balance.slotBasePrice);
}

// The player taps the locked plot, the plot view opens with the price, and its button buys the
// plot: the money goes, the view closes, the plot turns free and the next plot of the sequence
// shows after the wait. The button's label is refreshed only when the view opens again.
TEST(SlotSceneTest, ATapOnTheLockedPlotOpensThePlotViewWhoseButtonBuysIt) {
    SlotScene game("1000");
    const int lockedIndex = FirstLockedGroundSlot(game.content.board);
    ASSERT_GE(lockedIndex, 0);
    SlotController& plot = game.Ground(lockedIndex);
    const double price = SlotManager::Instance()->SlotPrice();

    game.TapAt(plot.Position());
    EXPECT_TRUE(game.View().IsOpen());
    EXPECT_EQ(SlotManager::Instance()->Selected(), &plot);
    EXPECT_EQ(game.PriceLabel(), "100");
    game.Run(0.5f);

    game.TapView("Buy Plot Button");
    EXPECT_EQ(Coins::MoneyManager::Instance()->Value(), 1000.0 - price);
    EXPECT_FALSE(game.View().IsOpen());
    // Closing, its buttons ignore further taps.
    EXPECT_FALSE(game.View().BuyPlotButton()->Button().IsInteractable());
    EXPECT_FALSE(game.View().CloseButton()->IsInteractable());
    game.Run(1.0f);
    EXPECT_EQ(plot.State(), SlotState::Free);
    game.Run(game.content.slotSettings.showNextLockedDelay);
    SlotController& next = game.Ground(game.content.board.unlockSequence.front());
    EXPECT_EQ(next.State(), SlotState::Locked);
    EXPECT_TRUE(next.Object().ActiveInHierarchy());

    EXPECT_EQ(game.PriceLabel(), "100");
    game.TapAt(next.Position());
    EXPECT_TRUE(game.View().IsOpen());
    EXPECT_EQ(game.PriceLabel(), "150");
    // The close button closes it without buying.
    game.Run(0.5f);
    game.TapView("Close Button");
    EXPECT_FALSE(game.View().IsOpen());
    EXPECT_EQ(next.State(), SlotState::Locked);
}

TEST(SlotSceneTest, WithoutEnoughMoneyThePlotButtonSaysSoAndTheViewStaysOpen) {
    SlotScene game("99");
    SlotController& plot = game.Ground(FirstLockedGroundSlot(game.content.board));
    game.TapAt(plot.Position());
    game.Run(0.5f);
    game.TapView("Buy Plot Button");
    EXPECT_TRUE(game.View().IsOpen());
    EXPECT_EQ(Coins::MoneyManager::Instance()->Value(), 99.0);
    EXPECT_EQ(plot.State(), SlotState::Locked);
    engine::SceneObject* popup = game.View().Object().Find("Popup");
    EXPECT_TRUE(popup->ActiveInHierarchy());
    EXPECT_FALSE(game.View().BuyPlotButton()->CanClick());
}
