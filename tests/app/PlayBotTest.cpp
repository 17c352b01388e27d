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

}  // namespace
