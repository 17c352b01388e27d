// A storm of input on the real game: a finger pressing, dragging and letting go at random places
// (towers, boxes, plots, buttons, views, the bin), the back key and the window losing and getting
// back its focus, for an hour of frames. After every frame the store must keep every owner's
// rules and the board in memory must hold at most one tower per slot; at the end a restart from
// the store must bring back the same towers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "game/Scene/SavedGameCheck.h"
#include "tests/support/StoredGame.h"

namespace {

// An hour of frames at 60 a second; TIERFALL_STORM_MINUTES sets another length (the sanitize
// test preset plays five minutes: under the sanitizers an hour takes over three minutes).
int StormFrames() {
    const char* minutes = std::getenv("TIERFALL_STORM_MINUTES");
    const int length = minutes != nullptr ? std::atoi(minutes) : 60;
    return std::max(length, 1) * 60 * 60;
}

std::vector<std::pair<int, int>> BoardTowers() {
    std::vector<std::pair<int, int>> towers;
    for (const TowerController* tower : TowerManager::Instance()->ActiveTowers()) {
        towers.emplace_back(tower->Tier(), tower->Slot() != nullptr ? tower->Slot()->ID() : -1);
    }
    std::sort(towers.begin(), towers.end());
    return towers;
}

TEST(InputStormTest, AnHourOfRandomFingersBackKeysAndFocusChangesKeepsTheStoreTrueAtEveryFrame) {
    std::vector<engine::PreferenceEntry> last;
    std::vector<std::pair<int, int>> towersAtTheEnd;
    {
        // Coins enough for towers and plots, so the taps on the buttons buy.
        StoredGame game({{"Money", "text", std::string("100000")}}, 7);
        ASSERT_TRUE(game.Ok());
        std::mt19937 random(2026);
        std::uniform_real_distribution<float> x(-5.0f, 5.0f);
        std::uniform_real_distribution<float> y(-8.9f, 8.9f);
        std::uniform_int_distribution<int> roll(0, 9999);
        bool down = false;
        bool focused = true;
        engine::Vector2 finger;
        int problems = 0;
        int twoOnOneSlot = 0;
        const int frames = StormFrames();
        for (int frame = 0; frame < frames && problems + twoOnOneSlot < 5; ++frame) {
            const int r = roll(random);
            if (!down && r < 1500) {
                finger = {x(random), y(random)};
                down = game.Finger().PointerDownWorld(finger);
            } else if (down && r < 3000) {
                game.Finger().PointerUpWorld(finger);
                down = false;
            } else if (down && r < 8000) {
                finger = finger + engine::Vector2{x(random), y(random)} * 0.1f;
                game.Finger().PointerMoveWorld(finger);
            } else if (r >= 9990) {
                game.Finger().PressBack();
            } else if (r >= 9985 || (!focused && r >= 9900)) {
                focused = !focused;
                game.Finger().SetFocus(focused);
            }
            game.Step();

            const SaveCheck check = SavedGameCheck::Run(game.Snapshot(), game.App().Content());
            for (const std::string& problem : check.Problems()) {
                ADD_FAILURE() << "frame " << frame << ": " << problem;
                ++problems;
            }
            std::vector<int> taken;
            for (const TowerController* tower : TowerManager::Instance()->ActiveTowers()) {
                const SlotController* slot = tower->Slot();
                if (slot == nullptr || slot->Tower() != tower) {
                    continue;
                }
                if (std::count(taken.begin(), taken.end(), slot->ID()) > 0) {
                    ADD_FAILURE() << "frame " << frame << ": two towers on slot " << slot->ID();
                    ++twoOnOneSlot;
                }
                taken.push_back(slot->ID());
            }
        }
        if (down) {
            game.Finger().PointerUpWorld(finger);
        }
        game.Finger().SetFocus(true);
        game.Run(2.0f);
        const TowerManager::Counts& counts = TowerManager::Instance()->GetCounts();
        std::printf(
            "storm: %d frames, %d towers bought, %d merges, %d swaps, %d binned, "
            "%d plots bought, %d boxes opened\n",
            frames, counts.towersBought, counts.merges, counts.swaps, counts.towersTrashed,
            SlotManager::Instance()->PlotsBought(), Drops::DropManager::Instance()->BoxesOpened());
        // The storm must have played, not only pressed on nothing.
        EXPECT_GT(counts.towersBought, 0);
        EXPECT_GT(Drops::DropManager::Instance()->BoxesOpened(), 0);
        ASSERT_TRUE(game.Until([&] { return game.AllTowersSettled(); }, 3.0f));
        towersAtTheEnd = BoardTowers();
        last = game.Snapshot();
    }
    StoredGame again(last, 7);
    ASSERT_TRUE(again.Ok());
    ASSERT_TRUE(again.Until([&] { return again.AllTowersSettled(); }, 3.0f));
    EXPECT_EQ(BoardTowers(), towersAtTheEnd);
}

}  // namespace
