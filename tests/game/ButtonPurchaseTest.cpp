/*
 * Builds the full game scene and taps its tower and plot buttons, checking what a purchase does to
 * money, drops, slots, labels, sounds and popups. PurchaseGame holds the content, the runtime and
 * the input driver, and reaches the managers through their global instances, so the tests keep one
 * game alive at a time. A test first sets up money and slots, then taps, and reads the managers
 * and the UI texts after the frames in which the button reacts. The last test checks that the
 * static events have no handlers once the game is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/MemoryStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/SoundPlayer.h"
#include "game/Coins/MoneyManager.h"
#include "game/Drops/DropController.h"
#include "game/Drops/DropManager.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SceneBuilder.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Tools/Utils.h"
#include "game/Tower/TowerImageScaler.h"
#include "game/Tower/TowerManager.h"
#include "game/UI/Buttons/BuyPlotButton.h"
#include "game/UI/Buttons/BuyTowerButtonBuilder.h"
#include "game/UI/Buttons/BuyTowerButtonWithScaler.h"
#include "game/UI/Buttons/PressableButton.h"
#include "game/UI/Popup.h"
#include "game/UI/ShadowText.h"
#include "game/UI/UIManager.h"
#include "game/UI/Views/BuyPlotView.h"
#include "game/UI/Views/BuyPlotViewBuilder.h"
#include "game/UI/Views/ViewManager.h"
#include "tests/support/PastOnboarding.h"

namespace {

using UI::Buttons::BuyTowerButtonWithScaler;

// The game scene with the shipped content and art, waves off, and the HUD's buy button pressed
// with the finger through the event system.
class PurchaseGame {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    PurchaseGame() {
        auto loaded = GameContent::Load(TIERFALL_CONTENT_DIR);
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        content_ = std::make_unique<GameContent>(std::move(loaded.Value()));
        // The content is changed before the scene is built from it, so the scene starts with these
        // switches already set.
        content_->loadManager.resetDataOnNewBuild = false;
        content_->waveManager.enable = false;
        content_->waveManager.showWaveScreens = false;
        std::string error;
        EXPECT_TRUE(sprites_.LoadFolder(std::string(TIERFALL_CONTENT_DIR) + "/sprites", &error))
            << error;
        // The front end synthesises the clips; here each is a second of a quiet tone, long
        // enough to be heard playing right after a press.
        for (const char* clip : {"Click", "Purchase", "Error"}) {
            runtime_.Audio().Clips().Add(std::make_shared<const engine::AudioClip>(
                clip, std::vector<float>(engine::AudioClip::kSampleRate, 0.1f)));
        }
        // The mark goes into the preferences before the scene is built, so that it is there when
        // the scene starts.
        PastOnboarding::Mark(runtime_.Prefs());
        SceneBuilder(runtime_, *content_, sprites_).BuildGameScene();
        Step();
        // Runs after the first frame. If several locked slots are active, the one with the highest
        // id is kept; if there is none the pointer stays null, which the tests that use it check
        // first.
        for (int id = 0; id < Slots().SlotCount(); ++id) {
            SlotController* slot = Slots().GetController(id);
            if (slot->State() == SlotState::Locked && slot->Object().ActiveInHierarchy()) {
                plotForSale_ = slot;
            }
        }
    }

    BuyTowerButtonWithScaler& Button() {
        return *UI::Buttons::BuyTowerButtonBuilder::Find(*runtime_.FindObject("Game Canvas"));
    }
    TowerManager& Towers() { return *TowerManager::Instance(); }
    SlotManager& Slots() { return *SlotManager::Instance(); }
    Coins::MoneyManager& Money() { return *Coins::MoneyManager::Instance(); }
    Popup& HudPopup() { return *UIManager::Instance()->GetPopup(); }
    const GameContent& Content() const { return *content_; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            runtime_.Step(kFrame);
        }
    }
    // The condition is tested before each frame, so nothing is stepped if it already holds. It is
    // evaluated once more for the result, so it should have no side effects. The default limit is
    // 1800 frames, 30 seconds of game time, after which a condition that still fails gives false.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 60 * 30) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Step();
        }
        return done();
    }

    // Reaches the amount through the manager's own add and subtract calls rather than by writing
    // it: from 30 to 100 it adds 70, from 100 to 30 it subtracts 70. The frame afterwards lets the
    // UI follow before a test reads it.
    void SetMoney(double value) {
        if (value > Money().Value()) {
            Money().AddValue(value - Money().Value());
        } else {
            Money().SubtractValue(Money().Value() - value);
        }
        Step();
    }

    BuyPlotView& PlotView() {
        return *BuyPlotViewBuilder::FindView(*runtime_.FindObject("Game Canvas"));
    }
    UI::Buttons::BuyPlotButton& PlotButton() {
        return *PlotView()
                    .Object()
                    .Find("Buy Plot Button")
                    ->GetComponent<UI::Buttons::BuyPlotButton>();
    }
    std::string PlotPriceLabel() {
        return PlotView().Object().Find("Price Text")->GetComponent<ShadowText>()->TextFace().text;
    }
    // The plot view has a popup of its own, separate from the one that HudPopup returns.
    Popup& PlotPopup() { return *PlotView().Object().Find("Popup")->GetComponent<Popup>(); }

    // A press and a release on the button, then the frame it decides in (where `atClick` looks
    // at the moment) and the whole hold, so the next tap counts.
    void TapButton(const std::function<void()>& atClick = {}) {
        Tap(Button().Object(), Button().Button(), atClick);
    }
    void TapPlotButton() { Tap(PlotButton().Object(), PlotButton().Button(), {}); }
    // Aims at the centre of the object's rectangle in world space. The press gets a frame of its
    // own before the release, and two more frames follow before the callback runs.
    void Tap(const engine::SceneObject& object, const UI::Buttons::PressableButton& pressable,
             const std::function<void()>& atClick) {
        const engine::Vector2 at = object.GetComponent<engine::RectTransform>()->WorldCenter().XY();
        driver_.PointerDownWorld(at);
        Step();
        driver_.PointerUpWorld(at);
        Step(2);
        // An empty function converts to false, so callers without a check pass {} and nothing is
        // called.
        if (atClick) {
            atClick();
        }
        // A button that did not register the click, such as one switched off, ends this wait at
        // once. Otherwise the frames run until the hold is over.
        StepUntil([&] { return !pressable.IsClicked(); });
    }

    // Every panel slot taken (as a powerup would) and every free ground slot but the first
    // `freeGround` closed.
    void TakeSlots(int freeGround) {
        // With freeGround at 2, the first free ground slot sees 2 and the second sees 1, so both
        // stay free; the third sees 0 and is locked. The counter drops only for free slots that
        // are not panel slots, because the panel branch is taken first.
        for (SlotController* slot : Slots().ActiveSlots()) {
            if (slot->State() != SlotState::Free) {
                continue;
            }
            if (slot->Type() == SlotType::ImageUI) {
                slot->ChangeState(SlotState::Occupied);
            } else if (freeGround-- <= 0) {
                slot->ChangeState(SlotState::Locked);
            }
        }
        Step();
    }

    // The plot that the board offered for sale when the game started, or null.
    SlotController* PlotForSale() const { return plotForSale_; }

    // Whether a sound player is playing that clip now.
    static bool IsSounding(std::string_view clip) {
        // A player in the active list may have no clip or may have stopped, so the clip is checked
        // for null before its name is read, and the source must really be playing. Being static,
        // this can be called from lambdas that capture nothing.
        for (SoundPlayer* player : AudioManager::Instance()->ActiveSounds()) {
            const engine::AudioSource& source = player->Source();
            if (source.Clip() != nullptr && source.Clip()->Name() == clip && source.IsPlaying()) {
                return true;
            }
        }
        return false;
    }

    std::string PopupMessage() {
        return HudPopup().Object().Find("Message")->GetComponent<ShadowText>()->TextFace().text;
    }
    std::string TextOf(const char* term) { return runtime_.Texts().Text(term); }
    std::string FaceSprite() {
        const engine::Image* face =
            Button().Object().Find("Button Face")->GetComponent<engine::Image>();
        // An image without a sprite gives an empty name instead of a null access.
        return face->sprite ? face->sprite->name : "";
    }
    std::string PriceLabel() {
        return Button().Object().Find("Price Text")->GetComponent<ShadowText>()->TextFace().text;
    }

    // Lands the newest box and taps it open; true once its tower has left it.
    bool OpenNewestDrop() {
        const auto& drops = Drops::DropManager::Instance()->ActiveDrops();
        if (drops.empty()) {
            return false;
        }
        Drops::DropController& drop = *drops.back();
        // The box has to land first, since its position is read for the tap and would still change
        // during the fall.
        if (!StepUntil([&] { return !drop.IsFalling(); })) {
            return false;
        }
        // The count is taken just before the tap, so the wait below ends on the drop that this tap
        // removes.
        const int before = Towers().DropCount();
        const engine::Vector2 at = drop.GetParts().itemPoint->Position().XY();
        driver_.PointerDownWorld(at);
        driver_.PointerUpWorld(at);
        return StepUntil([&] { return Towers().DropCount() < before; });
    }

private:
    // Members are destroyed in reverse order: the driver goes before the runtime whose input it
    // uses, and the runtime with its scene goes before the content and sprites the scene was built
    // from. The memory store is new for each game, so no saved progress passes from one test to
    // the next.
    std::unique_ptr<GameContent> content_;
    engine::SpriteCatalog sprites_;
    engine::Runtime runtime_{{.echoLog = false, .store = std::make_unique<engine::MemoryStore>()}};
    engine::InputDriver driver_{runtime_.Input()};
    SlotController* plotForSale_ = nullptr;
};

// The first frame brings the button up to date: price label, look and the first tier's picture.
TEST(ButtonPurchaseTest, MoneyEqualToThePriceBuysATowerAndTheButtonFollows) {
    PurchaseGame game;
    BuyTowerButtonWithScaler& button = game.Button();
    const engine::Image& picture = *button.ImageScaler().image;
    ASSERT_TRUE(picture.enabled);
    EXPECT_EQ(picture.sprite->name, game.Towers().GetTowerSprite(1)->name);

    const double price = game.Towers().TowerPrice();
    ASSERT_GT(price, 0.0);
    // Exactly the price, so a check for strictly more money than the price would fail here.
    game.SetMoney(price);
    EXPECT_EQ(game.PriceLabel(), Utils::FormatMoney(price));
    ASSERT_TRUE(button.CanClick()) << "money equal to the price suffices";
    EXPECT_EQ(game.FaceSprite(), game.Content().buyTowerButton.enabledFace);

    const int drops = game.Towers().DropCount();
    // The sounds are checked inside the callback, right after the click. By the time the tap
    // returns, the hold has passed and the clips may have ended.
    game.TapButton([] {
        EXPECT_TRUE(PurchaseGame::IsSounding("Click"));
        EXPECT_TRUE(PurchaseGame::IsSounding("Purchase"));
        EXPECT_FALSE(PurchaseGame::IsSounding("Error"));
    });
    EXPECT_EQ(game.Towers().DropCount(), drops + 1);
    EXPECT_EQ(game.Money().Value(), 0.0);
    // The price is read again after the purchase, so the label must show what the next tower
    // costs, not what was just paid.
    EXPECT_EQ(game.PriceLabel(), Utils::FormatMoney(game.Towers().TowerPrice()));
    // The money is now zero, so the button must refuse for lack of coins without another press.
    EXPECT_FALSE(button.CanClick());
    EXPECT_EQ(button.Reason(), Popup::Type::NotEnoughCoins);
    EXPECT_EQ(game.FaceSprite(), game.Content().buyTowerButton.disabledFace);
    EXPECT_FALSE(game.HudPopup().IsWaiting()) << "a purchase says nothing";
}

// A refused press buys nothing and says why; lack of money is said before lack of room, and the
// onboarding's lock reads as a full board whatever the money.
TEST(ButtonPurchaseTest, ARefusedPressShowsTheReasonAndBuysNothing) {
    struct Case {
        const char* name;
        bool locked;
        bool moneyShort;
        bool boardFull;
        Popup::Type reason;
        const char* term;
    };
    // The third row is the one that fixes the order of the reasons: both conditions fail there,
    // and the coins must be named. The first row has money and room, so its full-board message can
    // come from the lock alone.
    const Case cases[] = {
        {"locked with money and room", true, false, false, Popup::Type::BoardIsFull,
         "BOARD IS FULL"},
        {"money short with room", false, true, false, Popup::Type::NotEnoughCoins,
         "NOT ENOUGH COINS"},
        {"money short and board full", false, true, true, Popup::Type::NotEnoughCoins,
         "NOT ENOUGH COINS"},
        {"board full with money", false, false, true, Popup::Type::BoardIsFull, "BOARD IS FULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh game for each row keeps a lock, a full board or a waiting popup from leaking
        // into the next one.
        PurchaseGame game;
        BuyTowerButtonWithScaler& button = game.Button();
        const double price = game.Towers().TowerPrice();
        // One coin below the price is the near miss; ten times the price rules money out as the
        // reason.
        game.SetMoney(c.moneyShort ? price - 1.0 : price * 10.0);
        if (c.boardFull) {
            game.TakeSlots(0);
            ASSERT_EQ(game.Slots().FreeTowerSlotCount(), 0);
        }
        button.SetOnboardingLock(c.locked);
        EXPECT_FALSE(button.CanClick());
        EXPECT_EQ(button.Reason(), c.reason);

        // Remembered before the tap, so that the refused press can be shown to cost nothing.
        const double money = game.Money().Value();
        game.TapButton([] {
            EXPECT_TRUE(PurchaseGame::IsSounding("Error"));
            EXPECT_FALSE(PurchaseGame::IsSounding("Purchase"));
        });
        EXPECT_EQ(game.Towers().DropCount(), 0);
        EXPECT_EQ(game.Money().Value(), money);
        EXPECT_TRUE(game.HudPopup().IsWaiting());
        EXPECT_EQ(game.PopupMessage(), game.TextOf(c.term));
    }
}

TEST(ButtonPurchaseTest, TheOnboardingLockAndInteractableSwitchGiveThePlayerBackTheButton) {
    PurchaseGame game;
    BuyTowerButtonWithScaler& button = game.Button();
    game.SetMoney(game.Towers().TowerPrice() * 10.0);
    button.SetOnboardingLock(true);
    ASSERT_FALSE(button.CanClick());
    button.SetOnboardingLock(false);
    // No frame is stepped after the lock is cleared, so the button must have updated within the
    // call.
    EXPECT_TRUE(button.CanClick()) << "clearing the lock re-checks at once";

    // Switched off, a press is not heard at all: no purchase, no popup.
    button.SetInteractable(false);
    // The press never registers as a click, so the tap returns after its three frames without
    // waiting for a hold.
    game.TapButton();
    EXPECT_EQ(game.Towers().DropCount(), 0);
    EXPECT_FALSE(game.HudPopup().IsWaiting());
    button.SetInteractable(true);
    // The same tap now buys, which shows that the earlier one failed because of the switch and not
    // for lack of money or room.
    game.TapButton();
    EXPECT_EQ(game.Towers().DropCount(), 1);
}

// Unopened boxes are counted against the free tower slots they will fill: opening one frees no
// room, a bought plot does.
TEST(ButtonPurchaseTest, TwoUnopenedDropsFillTwoFreeSlotsUntilAPlotIsBought) {
    // The button is open while there are fewer boxes than free slots. The counts go from 0 boxes
    // for 2 slots, to 1 for 2, to 2 for 2, which closes it. Opening a box gives 1 for 1, still
    // closed, and the bought plot gives 1 for 2, which opens it again.
    PurchaseGame game;
    BuyTowerButtonWithScaler& button = game.Button();
    game.TakeSlots(2);
    ASSERT_EQ(game.Slots().FreeTowerSlotCount(), 2);
    // Plenty of money, because a shortage would be reported first and hide the full board.
    game.SetMoney(1e6);
    game.TapButton();
    EXPECT_TRUE(button.CanClick()) << "one box for two free slots";
    game.TapButton();
    ASSERT_EQ(game.Towers().DropCount(), 2);
    EXPECT_FALSE(button.CanClick());
    EXPECT_EQ(button.Reason(), Popup::Type::BoardIsFull);

    ASSERT_TRUE(game.OpenNewestDrop());
    EXPECT_EQ(game.Towers().DropCount(), 1);
    // The drop count falls before the tower is sure to have taken its slot, so the slot count is
    // waited for separately.
    EXPECT_TRUE(game.StepUntil([&] { return game.Slots().FreeTowerSlotCount() == 1; }));
    EXPECT_FALSE(button.CanClick()) << "one box left for the one free slot";
    EXPECT_EQ(button.Reason(), Popup::Type::BoardIsFull);

    SlotController* plot = game.PlotForSale();
    ASSERT_NE(plot, nullptr);
    // The plot must be selected first, since BuySlot takes no argument. This goes straight to the
    // manager, without the plot button.
    game.Slots().SelectLockedSlot(plot);
    game.Slots().BuySlot();
    EXPECT_TRUE(game.StepUntil([&] { return game.Slots().FreeTowerSlotCount() == 2; }));
    EXPECT_TRUE(button.CanClick());
}

// The plot button buys the selected plot once the money reaches its price, and its label is
// written when the view opens, not while it stands closed.
TEST(ButtonPurchaseTest, ThePlotButtonBuysOnlyWithTheMoneyAndRefreshesItsLabelWhenTheViewOpens) {
    PurchaseGame game;
    SlotController* plot = game.PlotForSale();
    ASSERT_NE(plot, nullptr);
    const double price = game.Slots().SlotPrice();
    // Set before the view opens, so the first look at the button is already one coin short.
    game.SetMoney(price - 1.0);
    game.Slots().SelectLockedSlot(plot);
    // Selecting the locked plot is what opens the view; the test does not open it itself this
    // time.
    ASSERT_TRUE(game.StepUntil([&] { return game.PlotView().IsOpen(); }));
    EXPECT_EQ(game.PlotPriceLabel(), Utils::FormatMoney(price));
    UI::Buttons::BuyPlotButton& button = game.PlotButton();
    EXPECT_FALSE(button.CanClick());

    game.TapPlotButton();
    // The refused press must leave the plot locked and the money untouched, and give its reason in
    // the view's own popup.
    EXPECT_EQ(plot->State(), SlotState::Locked);
    EXPECT_EQ(game.Money().Value(), price - 1.0);
    EXPECT_TRUE(game.PlotPopup().IsWaiting());
    EXPECT_EQ(
        game.PlotPopup().Object().Find("Message")->GetComponent<ShadowText>()->TextFace().text,
        game.TextOf("NOT ENOUGH COINS"));

    game.SetMoney(price);
    EXPECT_TRUE(button.CanClick()) << "money equal to the price suffices";
    game.TapPlotButton();
    // Checks just that the plot is no longer locked, without tying the test to the state it moves
    // to.
    EXPECT_NE(plot->State(), SlotState::Locked);
    EXPECT_EQ(game.Money().Value(), 0.0);
    EXPECT_TRUE(game.StepUntil([&] { return !game.PlotView().IsOpen(); })) << "a purchase closes";
    const double nextPrice = game.Slots().SlotPrice();
    // If both prices were equal, the label checks below could not tell an old label from a
    // refreshed one.
    ASSERT_NE(nextPrice, price);
    EXPECT_EQ(game.PlotPriceLabel(), Utils::FormatMoney(price)) << "not while the view is closed";

    // Opened directly through the view manager, with no plot selected again, so opening alone must
    // rewrite the label.
    ViewManager::Instance()->Open(ViewType::BuyPlot);
    ASSERT_TRUE(game.StepUntil([&] { return game.PlotView().IsOpen(); }));
    EXPECT_EQ(game.PlotPriceLabel(), Utils::FormatMoney(nextPrice));
}

// A button listening after its scene is gone would be called on the next game's first events.
TEST(ButtonPurchaseTest, TheButtonsLetGoOfTheGamesEventsWithTheScene) {
    {
        PurchaseGame game;
        // Without handlers to begin with, the zero counts below would prove nothing, so two of the
        // events are checked while the game is alive.
        ASSERT_GT(TowerManager::OnCurrentTierChanged.HandlerCount(), 0u);
        ASSERT_GT(SlotManager::OnSlotPriceChanged.HandlerCount(), 0u);
    }
    EXPECT_EQ(Coins::MoneyManager::OnMoneyUpdated.HandlerCount(), 0u);
    EXPECT_EQ(TowerManager::OnTowerPriceChanged.HandlerCount(), 0u);
    EXPECT_EQ(TowerManager::OnTowerDropCountChanged.HandlerCount(), 0u);
    EXPECT_EQ(TowerManager::OnCurrentTierChanged.HandlerCount(), 0u);
    EXPECT_EQ(SlotManager::OnFreeTowerSlotCountChanged.HandlerCount(), 0u);
    EXPECT_EQ(SlotManager::OnSlotPriceChanged.HandlerCount(), 0u);
}

}  // namespace
