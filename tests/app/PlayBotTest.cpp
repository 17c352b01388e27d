// The playing bot plays the real game headless through the event system: it must get the core
// loop going (buy, open, place, merge, shoot, earn) the way a finger would, and play the same
// game for the same seed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "app/RunReport.h"
#include "app/bot/PlayBot.h"
#include "game/Coins/MoneyManager.h"
#include "game/Slot/SlotController.h"
#include "game/Systems/Onboarding/OnboardingManager.h"
#include "game/Systems/WaveManager.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerManager.h"
#include "tests/support/StoredGame.h"

namespace {

struct PlayedGame {
    RunReport report;
    // Tier and slot of every tower at the end.
    std::vector<std::pair<int, int>> towers;
    bool aTowerStandsOnTheField = false;
};

PlayedGame PlayFor(double seconds, uint64_t seed) {
    GameApp::Config config;
    config.contentDir = TIERFALL_CONTENT_DIR;
    config.memoryStore = true;
    config.echoLog = false;
    config.seed = seed;
    auto created = GameApp::Create(config);
    EXPECT_TRUE(created.Ok()) << created.Error();
    PlayedGame played;
    if (!created.Ok()) {
        return played;
    }
    std::unique_ptr<GameApp> app = std::move(created.Value());
    app->Start();
    PlayBot bot(app->Runtime());
    HeadlessRunner(*app, &bot).Run(seconds);
    played.report = RunReport::Collect(app->Runtime(), seed, app->GameSceneStarted());
    for (const TowerController* tower : TowerManager::Instance()->ActiveTowers()) {
        played.towers.emplace_back(tower->Tier(), tower->Slot()->ID());
        played.aTowerStandsOnTheField |= tower->Slot()->Type() == SlotType::Sprite2D;
    }
    return played;
}

TEST(PlayBotTest, TheBotPlaysTheCoreLoopAndPlaysTheSameGameForTheSameSeed) {
    const PlayedGame first = PlayFor(240.0, 7);
    ASSERT_TRUE(first.report.gameSceneLoaded);
    // From an empty store the bot is led through the first play, by the hand alone, and past it.
    EXPECT_TRUE(first.report.onboardingCompletedAt.has_value());
    EXPECT_FALSE(OnboardingManager::IsActive());
    EXPECT_FALSE(first.towers.empty());
    EXPECT_TRUE(first.aTowerStandsOnTheField);
    int highestTier = 0;
    for (const auto& [tier, slot] : first.towers) {
        highestTier = std::max(highestTier, tier);
    }
    // Towers were merged, enemies shot and waves won.
    EXPECT_GE(highestTier, 2);
    EXPECT_GT(first.report.enemiesKilled, 0);
    EXPECT_GT(first.report.wavesCompleted, 0);
    // The report's board agrees with the roster, and its counts with each other.
    ASSERT_EQ(first.report.towers.size(), first.towers.size());
    for (size_t i = 0; i < first.towers.size(); ++i) {
        EXPECT_EQ(first.report.towers[i].tier, first.towers[i].first);
        EXPECT_EQ(first.report.towers[i].slot, first.towers[i].second);
    }
    EXPECT_EQ(first.report.boxesOpened + static_cast<int>(first.report.unopenedBoxes.size()),
              first.report.towersBought + first.report.powerupBoxesDropped);
    EXPECT_GT(first.report.merges, 0);
    EXPECT_GT(first.report.bulletsFired, 0);

    const PlayedGame second = PlayFor(240.0, 7);
    EXPECT_EQ(second.report.ToJson(), first.report.ToJson());
    EXPECT_EQ(second.towers, first.towers);
}

// A returning player's board with the four starting pads taken: towers (tier, slot), the plot
// for sale at the given price, and the money.
StoredGame::Entries FullField(const std::vector<std::pair<int, int>>& towers, double plotPrice,
                              double money) {
    StoredGame::Entries saved{{TowerManager::CountKey, "int", static_cast<int>(towers.size())},
                              {"Money", "text", std::to_string(money)},
                              {SlotManager::SlotPriceKey, "text", std::to_string(plotPrice)}};
    int highest = 1;
    for (size_t i = 0; i < towers.size(); ++i) {
        saved.push_back({TowerManager::TierKey(i), "int", towers[i].first});
        saved.push_back({TowerManager::SlotKey(i), "int", towers[i].second});
        saved.push_back({SlotController::SaveKey(towers[i].second), "int", 3});
        highest = std::max(highest, towers[i].first);
    }
    saved.push_back({TowerManager::MaxUnlockedTierKey, "int", highest});
    return saved;
}

RunReport PlayOn(StoredGame& game, float seconds) {
    PlayBot bot(game.Runtime());
    for (float t = 0.0f; t < seconds; t += StoredGame::kFrame) {
        bot.Step();
        game.Step();
    }
    return RunReport::Collect(game.Runtime(), 1, true);
}

TEST(PlayBotTest, AFullFieldSavesForAPlotOnlyWhileItCostsAFewTowers) {
    // No two towers share a tier, so nothing merges and the field stays full.
    const std::vector<std::pair<int, int>> field{{2, 5}, {3, 6}, {4, 7}, {5, 8}};
    // The price of a tower before any wave is reached: the basic enemy's value times the ratio.
    const double towerPrice = 20.0;
    struct Case {
        const char* name;
        double plotPrice;
        bool plotBought;
    };
    for (const Case& c :
         {Case{"a plot at three towers is bought first", 3 * towerPrice, true},
          Case{"a plot at fifty towers waits; towers are bought", 50 * towerPrice, false}}) {
        SCOPED_TRACE(c.name);
        // Money for the plot and half a tower: a bot that bought a tower first could not afford
        // the plot any more.
        StoredGame game(FullField(field, c.plotPrice, c.plotPrice + towerPrice / 2));
        ASSERT_TRUE(game.Ok());
        ASSERT_EQ(TowerManager::Instance()->TowerPrice(), towerPrice);
        const RunReport report = PlayOn(game, 6.0f);
        EXPECT_EQ(report.plotsBought, c.plotBought ? 1 : 0);
        if (!c.plotBought) {
            EXPECT_GT(report.towersBought, 0);
        }
    }
}

TEST(PlayBotTest, AStrongerParkedTowerTakesThePlaceOfTheWeakestOnAFullField) {
    // The plot costs far more than a few towers, and no two towers share a tier.
    StoredGame game(
        FullField({{1, 5}, {9, 6}, {10, 7}, {11, 8}, {12, StoredGame::kPanelSlot}}, 1e6, 0.0));
    ASSERT_TRUE(game.Ok());
    PlayOn(game, 3.0f);
    ASSERT_NE(game.TowerIn(5), nullptr);
    EXPECT_EQ(game.TowerIn(5)->Tier(), 12);
    ASSERT_NE(game.TowerIn(StoredGame::kPanelSlot), nullptr);
    EXPECT_EQ(game.TowerIn(StoredGame::kPanelSlot)->Tier(), 1);
}

}  // namespace
