#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Coins/MoneyManager.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SavedGameCheck.h"
#include "game/Scene/SceneBuilder.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Systems/SaveCheck.h"
#include "game/Tools/Utils.h"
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
    // `saved` is a store to start from, as a restart finds it.
    explicit SlotScene(const std::string& money,
                       const std::vector<engine::PreferenceEntry>& saved = {}) {
        for (const engine::PreferenceEntry& entry : saved) {
            if (const int* number = std::get_if<int>(&entry.value)) {
                runtime.Prefs().SetInt(entry.key, *number);
            } else if (const float* real = std::get_if<float>(&entry.value)) {
                runtime.Prefs().SetFloat(entry.key, *real);
            } else if (const std::string* text = std::get_if<std::string>(&entry.value)) {
                runtime.Prefs().SetString(entry.key, *text);
            }
        }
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
    // The figure on the plate of a ground slot's locked look.
    std::string PlateLabel(int index) {
        engine::SceneObject* price = Ground(index).Object().Find("Price");
        return price != nullptr ? price->GetComponent<engine::Text>()->text : "(no plate label)";
    }
    // Buys the plot for sale as the plot view's button does, and waits for the next to show.
    void BuyLockedPlot(SlotController& plot) {
        SlotManager::Instance()->SelectLockedSlot(&plot);
        SlotManager::Instance()->BuySlot();
        ViewManager::Instance()->GetView(ViewType::BuyPlot)->Close();
        Run(1.0f + content.slotSettings.showNextLockedDelay);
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

// A plot for sale shows on its plate what it costs now; after a purchase the plot shown next
// carries the raised price.
TEST(SlotSceneTest, ALockedPlotShowsTheCurrentPriceOnTheBoardAndFollowsAPurchase) {
    SlotScene game("100000");
    const int lockedIndex = FirstLockedGroundSlot(game.content.board);
    ASSERT_GE(lockedIndex, 0);
    EXPECT_EQ(game.PlateLabel(lockedIndex), "100");

    game.BuyLockedPlot(game.Ground(lockedIndex));
    const int next = game.content.board.unlockSequence.front();
    ASSERT_EQ(game.Ground(next).State(), SlotState::Locked);
    EXPECT_EQ(game.PlateLabel(next), "150");
    EXPECT_EQ(game.PlateLabel(next), Utils::FormatMoney(SlotManager::Instance()->SlotPrice()));
}

// Plots show one at a time in the sequence's order, to its last entries (the pads along the
// lower bends); the store they leave passes the save check, and a restart from it brings the
// whole board back open, with nothing left to show.
TEST(SlotSceneTest, EveryPlotOfTheSequenceShowsInOrderAndARestartKeepsThemOpen) {
    std::vector<engine::PreferenceEntry> saved;
    {
        SlotScene game("1000000000");
        const std::vector<int>& sequence = game.content.board.unlockSequence;
        int forSale = FirstLockedGroundSlot(game.content.board);
        for (size_t i = 0; i < sequence.size(); ++i) {
            game.BuyLockedPlot(game.Ground(forSale));
            EXPECT_EQ(game.Ground(forSale).State(), SlotState::Free) << "purchase " << i;
            forSale = sequence[i];
            EXPECT_EQ(game.Ground(forSale).State(), SlotState::Locked) << "purchase " << i;
            for (size_t later = i + 1; later < sequence.size(); ++later) {
                EXPECT_EQ(game.Ground(sequence[later]).State(), SlotState::Hidden)
                    << "plot " << sequence[later] << " after purchase " << i;
            }
        }
        game.BuyLockedPlot(game.Ground(forSale));
        saved = game.runtime.Prefs().AllEntries();
        const SaveCheck check = SavedGameCheck::Run(saved, game.content);
        for (const std::string& problem : check.Problems()) {
            ADD_FAILURE() << problem;
        }
    }
    SlotScene restarted("0", saved);
    for (size_t i = 0; i < restarted.content.board.groundSlots.size(); ++i) {
        EXPECT_EQ(restarted.Ground(static_cast<int>(i)).State(), SlotState::Free) << i;
    }
    EXPECT_EQ(SlotManager::Instance()->FreeTowerSlotCount(),
              static_cast<int>(restarted.content.board.panelSlots.size() +
                               restarted.content.board.groundSlots.size()));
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
