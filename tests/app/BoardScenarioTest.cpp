// A player's first minutes, played headless through the event system with a finger at world
// points: buy a tower, open its box, drag it onto the playfield, buy a second and merge the two,
// watch the tier-2 tower shoot and earn coins, buy a plot, throw a tower in the bin, leave a box
// unopened. After every step the game and its saved store must agree; then the game starts again
// from the store and must find the same towers, box, plots and money.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApp.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/PreferenceStore.h"
#include "game/Coins/MoneyManager.h"
#include "game/Drops/DropController.h"
#include "game/Drops/DropManager.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Systems/WaveManager.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerManager.h"
#include "game/UI/Buttons/BuyPlotButton.h"
#include "game/UI/Buttons/BuyTowerButton.h"
#include "game/UI/Trash.h"
#include "game/UI/UIManager.h"
#include "game/UI/Views/BuyPlotView.h"
#include "game/UI/Views/ViewManager.h"
#include "tests/support/PastOnboarding.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Vector2;

constexpr float kFrame = 1.0f / 60.0f;
// The first panel slot, the first ground slot, and the board's locked plot (the fifth ground
// slot) by slot ID: the panel's five slots come first.
constexpr int kPanelSlot = 0;
constexpr int kGroundSlot = 5;
constexpr int kLockedPlot = 9;

// Tier and slot ID of a tower.
using TowerPlace = std::pair<int, int>;

class PlayedGame {
public:
    explicit PlayedGame(const std::filesystem::path& saveDir) {
        GameApp::Config config;
        config.contentDir = TIERFALL_CONTENT_DIR;
        config.saveDir = saveDir.string();
        config.echoLog = false;
        auto created = GameApp::Create(config);
        EXPECT_TRUE(created.Ok()) << created.Error();
        app_ = std::move(created.Value());
        // A player past the guided first play (the onboarding's own tests lead one through it),
        // who plays at their own pace.
        PastOnboarding::Mark(app_->Runtime().Prefs(), app_->Content());
        app_->Start();
        driver_ = std::make_unique<engine::InputDriver>(app_->Runtime().Input());
        EXPECT_TRUE(Until([this] { return app_->GameSceneStarted(); }, 10.0f));
        Run(1.0f);
    }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            app_->Step(kFrame);
        }
    }
    // Steps until the condition holds; false if it never did within the time.
    bool Until(const std::function<bool()>& condition, float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            if (condition()) {
                return true;
            }
            app_->Step(kFrame);
        }
        return condition();
    }

    // A finger's tap and drag, each step in a frame of its own, as a hand gives them.
    void Tap(Vector2 world) {
        driver_->PointerDownWorld(world);
        app_->Step(kFrame);
        driver_->PointerUpWorld(world);
        Run(0.1f);
    }
    void Drag(Vector2 from, Vector2 to) {
        driver_->PointerDownWorld(from);
        app_->Step(kFrame);
        for (int i = 1; i <= 20; ++i) {
            driver_->PointerMoveWorld(from + (to - from) * (static_cast<float>(i) / 20.0f));
            app_->Step(kFrame);
        }
        Run(0.2f);
        driver_->PointerUpWorld(to);
        Run(0.1f);
    }

    void TapBuyTower() {
        Tap(UIManager::Instance()->GetBuyTowerButton()->GetTransform().Position().XY());
    }
    // Waits for the newest box to land beside the road, then taps it.
    void TapNewestBox() {
        Drops::DropController* box = Drops::DropManager::Instance()->ActiveDrops().back();
        EXPECT_TRUE(Until([box] { return !box->IsFalling(); }, 10.0f));
        Tap(box->GetParts().touchCollider->GetTransform().Position().XY());
    }
    bool AllTowersSettled() const {
        for (const TowerController* tower : TowerManager::Instance()->ActiveTowers()) {
            if (tower->State() == TowerState::Animating) {
                return false;
            }
        }
        return true;
    }

    std::vector<TowerPlace> Towers() const {
        std::vector<TowerPlace> places;
        for (const TowerController* tower : TowerManager::Instance()->ActiveTowers()) {
            places.emplace_back(tower->Tier(), tower->Slot()->ID());
        }
        return places;
    }
    // The same, as the store holds them.
    std::vector<TowerPlace> SavedTowers() {
        std::vector<TowerPlace> places;
        const int count = Prefs().GetInt(TowerManager::CountKey, 0);
        for (int i = 0; i < count; ++i) {
            places.emplace_back(Prefs().GetInt(TowerManager::TierKey(i), 0),
                                Prefs().GetInt(TowerManager::SlotKey(i), -1));
        }
        return places;
    }
    TowerController* TowerIn(int slotId) const { return Slot(slotId).Tower(); }
    SlotController& Slot(int id) const { return *SlotManager::Instance()->GetController(id); }
    double Money() const { return Coins::MoneyManager::Instance()->ExactValue(); }
    double SavedMoney() { return std::stod(Prefs().GetString("Money", "-1")); }
    engine::PreferenceStore& Prefs() { return app_->Runtime().Prefs(); }
    BuyPlotView& PlotView() const {
        return *static_cast<BuyPlotView*>(ViewManager::Instance()->GetView(ViewType::BuyPlot));
    }
    Trash& Bin() const { return *UIManager::Instance()->GetTrash(); }

private:
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<engine::InputDriver> driver_;
};

TEST(BoardScenarioTest, AFirstPlayThroughTheFingerIsSavedStepByStepAndComesBackAfterARestart) {
    TempDir saves("tierfall-scenario");
    std::vector<TowerPlace> towersAtTheEnd;
    double moneyAtTheEnd = 0.0;
    double plotPriceAtTheEnd = 0.0;
    {
        PlayedGame game(saves.Path());
        const double price = TowerManager::Instance()->TowerPrice();
        const double startMoney = game.Money();
        ASSERT_GE(startMoney, 2 * price);

        // Buy a tower: the price is paid at once and a box falls.
        game.TapBuyTower();
        EXPECT_DOUBLE_EQ(game.Money(), startMoney - price);
        EXPECT_DOUBLE_EQ(game.SavedMoney(), startMoney - price);
        EXPECT_EQ(TowerManager::Instance()->DropCount(), 1);
        EXPECT_EQ(game.Prefs().GetInt(Drops::DropManager::CountKey, 0), 1);
        EXPECT_EQ(game.Prefs().GetInt(Drops::DropManager::TypeKey(0), -1), 0);

        // Open it: the tower flies to the first panel slot and is saved there.
        game.TapNewestBox();
        ASSERT_TRUE(game.Until([&] { return game.AllTowersSettled(); }, 3.0f));
        EXPECT_EQ(game.Towers(), (std::vector<TowerPlace>{{1, kPanelSlot}}));
        EXPECT_EQ(game.SavedTowers(), game.Towers());
        EXPECT_EQ(TowerManager::Instance()->DropCount(), 0);
        EXPECT_EQ(game.TowerIn(kPanelSlot)->State(), TowerState::UISlot);

        // Drag it onto the playfield.
        game.Drag(game.TowerIn(kPanelSlot)->GetTransform().Position().XY(),
                  game.Slot(kGroundSlot).Position());
        ASSERT_TRUE(game.Until([&] { return game.AllTowersSettled(); }, 2.0f));
        EXPECT_EQ(game.Towers(), (std::vector<TowerPlace>{{1, kGroundSlot}}));
        EXPECT_EQ(game.SavedTowers(), game.Towers());
        EXPECT_EQ(game.Prefs().GetInt(SlotController::SaveKey(kGroundSlot), -1),
                  static_cast<int>(SlotState::Occupied));
        EXPECT_EQ(game.Prefs().GetInt(SlotController::SaveKey(kPanelSlot), -1),
                  static_cast<int>(SlotState::Free));

        // A second tower, opened, merged into the first: tier 2 on the playfield.
        game.TapBuyTower();
        game.TapNewestBox();
        ASSERT_TRUE(game.Until([&] { return game.AllTowersSettled(); }, 3.0f));
        ASSERT_NE(game.TowerIn(kPanelSlot), nullptr);
        game.Drag(game.TowerIn(kPanelSlot)->GetTransform().Position().XY(),
                  game.Slot(kGroundSlot).Position());
        ASSERT_TRUE(
            game.Until([&] { return game.Towers().size() == 1 && game.AllTowersSettled(); }, 3.0f));
        EXPECT_EQ(game.Towers(), (std::vector<TowerPlace>{{2, kGroundSlot}}));
        EXPECT_EQ(game.SavedTowers(), game.Towers());
        EXPECT_EQ(game.Prefs().GetInt(TowerManager::MaxUnlockedTierKey, 0), 2);
        EXPECT_EQ(game.Slot(kPanelSlot).State(), SlotState::Free);

        // It turns to the enemies, shoots and kills; the kills pay in coins.
        TowerController& tower = *game.TowerIn(kGroundSlot);
        const double broke = game.Money();
        bool shot = false;
        ASSERT_TRUE(game.Until(
            [&] {
                shot |= tower.State() == TowerState::Shooting;
                return shot && WaveManager::Instance()->GetCounts().enemiesKilled > 0 &&
                       game.Money() > broke;
            },
            60.0f));
        // The balance is saved as text of 15 significant digits, so a kill's third of a coin
        // comes back to within that.
        EXPECT_NEAR(game.SavedMoney(), game.Money(), 1e-13 * game.Money());

        // Buy the locked plot once the coins are there (saved up, here in one go).
        SlotManager& slots = *SlotManager::Instance();
        const double plotPrice = slots.SlotPrice();
        if (game.Money() < plotPrice) {
            Coins::MoneyManager::Instance()->AddValue(plotPrice - game.Money());
        }
        const double beforePlot = game.Money();
        game.Tap(game.Slot(kLockedPlot).Position());
        ASSERT_TRUE(game.Until([&] { return game.PlotView().IsOpen(); }, 2.0f));
        game.Run(0.5f);
        game.Tap(game.PlotView().BuyPlotButton()->GetTransform().Position().XY());
        ASSERT_TRUE(
            game.Until([&] { return game.Slot(kLockedPlot).State() == SlotState::Free; }, 3.0f));
        EXPECT_FALSE(game.PlotView().IsOpen());
        // The price is paid; the coins of a kill or two may have landed meanwhile.
        EXPECT_NEAR(game.Money(), beforePlot - plotPrice, 10.0);
        EXPECT_EQ(game.Prefs().GetInt(SlotController::SaveKey(kLockedPlot), -1),
                  static_cast<int>(SlotState::Free));
        EXPECT_GT(slots.SlotPrice(), plotPrice);
        // The next plot of the sequence is revealed after the wait.
        game.Run(1.5f);
        EXPECT_EQ(game.Prefs().GetInt(SlotManager::CurrentLockedIndexKey, 0), 1);

        // A third tower, thrown in the bin from the panel: gone, and nothing refunded.
        Coins::MoneyManager::Instance()->AddValue(2 * TowerManager::Instance()->TowerPrice());
        game.TapBuyTower();
        game.TapNewestBox();
        ASSERT_TRUE(game.Until([&] { return game.AllTowersSettled(); }, 3.0f));
        ASSERT_EQ(game.Towers().size(), 2u);
        ASSERT_TRUE(game.Until([&] { return game.Bin().Interactable(); }, 2.0f));
        const double beforeBin = game.Money();
        game.Drag(game.TowerIn(kPanelSlot)->GetTransform().Position().XY(),
                  game.Bin().GetSnapPoint());
        game.Run(1.0f);
        EXPECT_EQ(game.Towers(), (std::vector<TowerPlace>{{2, kGroundSlot}}));
        EXPECT_EQ(game.SavedTowers(), game.Towers());
        EXPECT_GE(game.Money(), beforeBin);
        EXPECT_LT(game.Money(), beforeBin + TowerManager::Instance()->TowerPrice());

        // One more box, left unopened for the restart.
        game.TapBuyTower();
        EXPECT_EQ(TowerManager::Instance()->DropCount(), 1);
        towersAtTheEnd = game.Towers();
        moneyAtTheEnd = game.Money();
        plotPriceAtTheEnd = slots.SlotPrice();
        game.Run(0.1f);
        moneyAtTheEnd = game.SavedMoney();
    }

    // Started again from the store: the same towers, the unopened box, the bought plot.
    PlayedGame again(saves.Path());
    ASSERT_TRUE(again.Until([&] { return again.AllTowersSettled(); }, 2.0f));
    EXPECT_EQ(again.Towers(), towersAtTheEnd);
    EXPECT_EQ(TowerManager::Instance()->DropCount(), 1);
    EXPECT_EQ(Drops::DropManager::Instance()->ActiveDrops().size(), 1u);
    EXPECT_EQ(again.Slot(kLockedPlot).State(), SlotState::Free);
    EXPECT_DOUBLE_EQ(SlotManager::Instance()->SlotPrice(), plotPriceAtTheEnd);
    EXPECT_GE(again.Money(), moneyAtTheEnd);
}

}  // namespace
