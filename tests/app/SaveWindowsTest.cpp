// Changes that span frames (a merge's motion, a plot's purchase and unlock, a box's flight, a
// swap, a throw into the bin) must leave a store that describes a board that can be at every
// frame: the game is stopped at each frame of the change and started again from the store as that
// frame left it, and nothing may be lost or doubled. Saved values that play never writes (counts
// beyond their entries, absurd waves and tiers) must be repaired with one line, not trusted.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/Drops/DropManager.h"
#include "game/Scene/SavedGameCheck.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Systems/WaveManager.h"
#include "game/Tower/TowerManager.h"
#include "game/Tower/TowerStats.h"
#include "game/UI/Trash.h"
#include "tests/support/StoredGame.h"

namespace {

using Entries = StoredGame::Entries;

engine::PreferenceEntry Int(std::string key, int value) {
    return {std::move(key), "int", value};
}
engine::PreferenceEntry Text(std::string key, std::string value) {
    return {std::move(key), "text", std::move(value)};
}

// Towers (tier, slot) as play saves them: the roster and their slots taken.
Entries SavedTowers(const std::vector<std::pair<int, int>>& towers, const std::string& money) {
    Entries saved{Int(TowerManager::CountKey, static_cast<int>(towers.size())),
                  Text("Money", money)};
    int highest = 1;
    for (size_t i = 0; i < towers.size(); ++i) {
        saved.push_back(Int(TowerManager::TierKey(i), towers[i].first));
        saved.push_back(Int(TowerManager::SlotKey(i), towers[i].second));
        saved.push_back(Int(SlotController::SaveKey(towers[i].second), 3));
        highest = std::max(highest, towers[i].first);
    }
    saved.push_back(Int(TowerManager::MaxUnlockedTierKey, highest));
    return saved;
}

int ErrorLinesWith(engine::Runtime& runtime, const std::string& text) {
    int count = 0;
    for (const auto& line : runtime.GetLog().Lines()) {
        count += line.text.find(text) != std::string::npos;
    }
    return count;
}

// Every slot holds one tower at most, in the game and in the store.
void ExpectOneTowerPerSlot(StoredGame& game) {
    std::vector<int> slots;
    const int count = game.Prefs().GetInt(TowerManager::CountKey, 0);
    for (int i = 0; i < count; ++i) {
        const int slot = game.Prefs().GetInt(TowerManager::SlotKey(i), -1);
        EXPECT_EQ(std::count(slots.begin(), slots.end(), slot), 0) << "two towers on slot " << slot;
        slots.push_back(slot);
    }
}

// The store after each frame of a change, with what the player owned in towers at that frame and
// whether the store kept every rule then.
struct Frame {
    Entries store;
    double worth;
};

class WindowRecorder {
public:
    explicit WindowRecorder(StoredGame& game) : game_(game) {
        game_.afterFrame = [this] {
            frames_.push_back({game_.Snapshot(), game_.TowerWorth()});
            const SaveCheck check =
                SavedGameCheck::Run(frames_.back().store, game_.App().Content());
            for (const std::string& problem : check.Problems()) {
                ADD_FAILURE() << "after frame " << frames_.size() - 1 << ": " << problem;
            }
            if (alsoAfterFrame) {
                alsoAfterFrame();
            }
        };
    }
    std::function<void()> alsoAfterFrame;
    ~WindowRecorder() { game_.afterFrame = nullptr; }
    std::vector<Frame> Take() {
        game_.afterFrame = nullptr;
        return std::move(frames_);
    }

private:
    StoredGame& game_;
    std::vector<Frame> frames_;
};

// Every frame of a window is restarted; TIERFALL_RESTART_STRIDE=N restarts every Nth only (the
// sanitize test preset takes every fourth, as a restart there costs many times what it does in
// the ci build, which restarts them all).
size_t RestartStride() {
    const char* stride = std::getenv("TIERFALL_RESTART_STRIDE");
    return stride != nullptr ? static_cast<size_t>(std::max(std::atoi(stride), 1)) : 1;
}

// Starts the game again from the store of every frame: it must come back with what the player
// owned at that frame, nothing left out, one tower per slot.
void ExpectEveryFrameRestarts(const std::vector<Frame>& frames, const char* window) {
    std::printf("%s window: %zu frames stopped and restarted\n", window, frames.size());
    for (size_t frame = 0; frame < frames.size(); frame += RestartStride()) {
        SCOPED_TRACE(std::string(window) + ": stopped after frame " + std::to_string(frame));
        StoredGame again(frames[frame].store);
        ASSERT_TRUE(again.Ok());
        again.Run(0.5f);
        EXPECT_EQ(ErrorLinesWith(again.Runtime(), "is left out"), 0);
        EXPECT_DOUBLE_EQ(again.TowerWorth(), frames[frame].worth);
        ExpectOneTowerPerSlot(again);
    }
}

TEST(SaveWindowsTest, AGameStoppedAtAnyFrameOfAMergeComesBackWithTheMergedTowerOrBoth) {
    std::vector<Frame> frames;
    int mergeFrames = 0;
    {
        StoredGame game(SavedTowers({{5, 5}, {5, 6}}, "0"));
        ASSERT_TRUE(game.Ok());
        ASSERT_TRUE(game.Until([&] { return game.AllTowersSettled(); }, 2.0f));
        ASSERT_DOUBLE_EQ(game.TowerWorth(), 32.0);
        WindowRecorder recorder(game);
        recorder.alsoAfterFrame = [&] {
            mergeFrames += TowerManager::Instance()->ActiveTowers().size() == 2 && !game.TowerIn(6);
        };
        game.Drag(game.TowerPlace(6), game.TowerPlace(5));
        ASSERT_TRUE(
            game.Until([&] { return TowerManager::Instance()->ActiveTowers().size() == 1; }, 2.0f));
        game.Run(0.1f);
        ASSERT_EQ(game.TowerIn(5)->Tier(), 6);
        frames = recorder.Take();
    }
    EXPECT_GT(mergeFrames, 10) << "the merge motion spans frames";
    std::printf("merge: %d frames in motion\n", mergeFrames);
    ExpectEveryFrameRestarts(frames, "merge");
}

TEST(SaveWindowsTest, APlotPurchaseIsSavedWholeInItsFrameAndNeverSoldTwice) {
    std::vector<Entries> frames;
    double price = 0.0;
    {
        StoredGame game({Text("Money", "1000")});
        ASSERT_TRUE(game.Ok());
        price = SlotManager::Instance()->SlotPrice();
        game.Tap(game.Slot(StoredGame::kLockedPlot).Position());
        ASSERT_TRUE(game.Until([&] { return game.PlotView().IsOpen(); }, 2.0f));
        game.Run(0.5f);
        WindowRecorder recorder(game);
        game.Tap(game.BuyPlotButtonPlace());
        // The unlock clip, the wait before the next plot shows and its show clip.
        ASSERT_TRUE(game.Until(
            [&] { return game.Slot(StoredGame::kLockedPlot).State() == SlotState::Free; }, 2.0f));
        game.Run(1.2f);
        ASSERT_DOUBLE_EQ(game.Money(), 1000.0 - price);
        for (Frame& frame : recorder.Take()) {
            frames.push_back(std::move(frame.store));
        }
    }
    std::printf("plot purchase window: %zu frames restarted\n", frames.size());

    for (size_t frame = 0; frame < frames.size(); frame += RestartStride()) {
        SCOPED_TRACE("stopped after frame " + std::to_string(frame));
        StoredGame again(frames[frame]);
        ASSERT_TRUE(again.Ok());
        again.Run(1.5f);
        const bool bought = again.Slot(StoredGame::kLockedPlot).State() == SlotState::Free;
        EXPECT_DOUBLE_EQ(again.Money(), bought ? 1000.0 - price : 1000.0);
        EXPECT_EQ(again.Prefs().GetInt(SlotManager::CurrentLockedIndexKey, 0), bought ? 1 : 0);
        EXPECT_EQ(SlotManager::Instance()->SlotPrice(), bought ? 150.0 : price);
        if (!bought) {
            EXPECT_EQ(again.Slot(StoredGame::kLockedPlot).State(), SlotState::Locked);
        }
    }
}

TEST(SaveWindowsTest, ATowerDroppedOnAPlotDuringItsUnlockClipKeepsTheSlotTaken) {
    StoredGame game(SavedTowers({{1, 5}}, "1000"));
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.Until([&] { return game.AllTowersSettled(); }, 2.0f));
    SlotController& plot = game.Slot(StoredGame::kLockedPlot);
    game.Tap(plot.Position());
    ASSERT_TRUE(game.Until([&] { return game.PlotView().IsOpen(); }, 2.0f));
    game.Run(0.5f);
    game.Tap(game.BuyPlotButtonPlace());
    // The view's close clip is shorter than the plot's unlock clip: once the view is gone, a
    // quick drag lands on the plot while it still unlocks.
    ASSERT_TRUE(game.Until([&] { return !game.PlotView().Object().ActiveSelf(); }, 1.0f));
    ASSERT_EQ(plot.State(), SlotState::Locked) << "the unlock clip plays";
    const engine::Vector2 from = game.TowerPlace(5);
    game.Finger().PointerDownWorld(from);
    game.Step();
    for (int i = 1; i <= 3; ++i) {
        game.Finger().PointerMoveWorld(from + (plot.Position() - from) * (i / 3.0f));
        game.Step();
    }
    game.Finger().PointerUpWorld(plot.Position());
    game.Step();
    ASSERT_EQ(game.TowerIn(StoredGame::kLockedPlot), TowerManager::Instance()->ActiveTowers()[0]);
    ASSERT_EQ(plot.State(), SlotState::Occupied) << "placed while the clip still plays";
    game.Run(1.0f);

    EXPECT_EQ(plot.State(), SlotState::Occupied);
    EXPECT_EQ(game.Prefs().GetInt(SlotController::SaveKey(9), -1),
              static_cast<int>(SlotState::Occupied));
    // The free places are the panel's five and the three open ground slots left.
    EXPECT_EQ(SlotManager::Instance()->FreeTowerSlotCount(), 9);
    EXPECT_NE(SlotManager::Instance()->FreeTowerSlot(), &plot);
}

TEST(SaveWindowsTest, TowersOfTiersPastAHundredComeBack) {
    StoredGame game(SavedTowers({{101, 5}, {2500, 6}}, "0"));
    ASSERT_TRUE(game.Ok());
    game.Run(0.5f);
    ASSERT_NE(game.TowerIn(5), nullptr);
    EXPECT_EQ(game.TowerIn(5)->Tier(), 101);
    ASSERT_NE(game.TowerIn(6), nullptr);
    EXPECT_EQ(game.TowerIn(6)->Tier(), 2500);
    EXPECT_EQ(game.Prefs().GetInt(TowerManager::CountKey, 0), 2);
}

TEST(SaveWindowsTest, CountsBeyondTheirEntriesBringNothingBackThatWasNotSaved) {
    StoredGame game(
        {Int(TowerManager::CountKey, 1000000000), Int(Drops::DropManager::CountKey, 1000000000)});
    ASSERT_TRUE(game.Ok());
    game.Run(0.5f);
    EXPECT_TRUE(TowerManager::Instance()->ActiveTowers().empty()) << "no tower is invented";
    EXPECT_TRUE(Drops::DropManager::Instance()->ActiveDrops().empty());
    EXPECT_EQ(game.Prefs().GetInt(TowerManager::CountKey, -1), 0);
    EXPECT_EQ(game.Prefs().GetInt(Drops::DropManager::CountKey, -1), 0);
    EXPECT_LE(game.Runtime().GetLog().Lines().size(), 6u)
        << "a line or two per list, not per entry";
}

TEST(SaveWindowsTest, ABoxStoppedAtAnyFrameOfItsFallOpeningAndFlightComesBackOnce) {
    std::vector<Frame> frames;
    {
        Entries saved{Int(Drops::DropManager::CountKey, 1), Int(Drops::DropManager::TypeKey(0), 0),
                      Int(Drops::DropManager::DataKey(0), 3), Text("Money", "0")};
        StoredGame game(saved);
        ASSERT_TRUE(game.Ok());
        WindowRecorder recorder(game);
        Drops::DropController& box = *Drops::DropManager::Instance()->ActiveDrops().front();
        ASSERT_TRUE(game.Until([&] { return !box.IsFalling(); }, 10.0f));
        game.Tap(game.BoxPlace(box));
        ASSERT_TRUE(game.Until(
            [&] { return Drops::DropManager::Instance()->ActiveDrops().empty(); }, 3.0f));
        ASSERT_NE(game.TowerIn(StoredGame::kPanelSlot), nullptr);
        frames = recorder.Take();
    }
    ExpectEveryFrameRestarts(frames, "box fall, opening and flight");
}

TEST(SaveWindowsTest, ASwapStoppedAtAnyFrameComesBackWithBothTowers) {
    std::vector<Frame> frames;
    {
        StoredGame game(SavedTowers({{1, 5}, {2, 6}}, "0"));
        ASSERT_TRUE(game.Ok());
        ASSERT_TRUE(game.Until([&] { return game.AllTowersSettled(); }, 2.0f));
        WindowRecorder recorder(game);
        game.Drag(game.TowerPlace(6), game.TowerPlace(5));
        ASSERT_TRUE(game.Until([&] { return game.AllTowersSettled(); }, 2.0f));
        game.Run(0.5f);
        ASSERT_EQ(game.TowerIn(5)->Tier(), 2);
        ASSERT_EQ(game.TowerIn(6)->Tier(), 1);
        frames = recorder.Take();
    }
    ExpectEveryFrameRestarts(frames, "swap");
}

TEST(SaveWindowsTest, AThrowIntoTheBinStoppedAtAnyFrameNeitherBringsTheTowerBackNorLosesTheOther) {
    std::vector<Frame> frames;
    {
        StoredGame game(SavedTowers({{1, 5}, {1, StoredGame::kPanelSlot}}, "0"));
        ASSERT_TRUE(game.Ok());
        Trash& bin = *UIManager::Instance()->GetTrash();
        ASSERT_TRUE(
            game.Until([&] { return game.AllTowersSettled() && bin.Interactable(); }, 3.0f));
        WindowRecorder recorder(game);
        game.Drag(game.TowerPlace(StoredGame::kPanelSlot), bin.GetSnapPoint());
        game.Run(1.5f);
        ASSERT_EQ(TowerManager::Instance()->ActiveTowers().size(), 1u);
        frames = recorder.Take();
    }
    ExpectEveryFrameRestarts(frames, "bin");
}

TEST(SaveWindowsTest, SavedWavesOutsideWhatPlayReachesAreRepairedWithOneLine) {
    const struct {
        int wave, best;
        int wantWave, wantBest;
        int lines;
    } cases[] = {
        {0, 0, 1, 1, 2},
        {0, 4, 1, 4, 1},
        {-5, 3, 1, 3, 1},
        {7, 3, 7, 7, 1},
        {INT_MIN, INT_MIN, 1, 1, 2},
        {INT_MAX, INT_MAX, WaveManager::kMaxWave, WaveManager::kMaxWave, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("saved wave " + std::to_string(c.wave) + ", best " + std::to_string(c.best));
        StoredGame game({Int("Wave", c.wave), Int("MaxReachedWave", c.best)});
        ASSERT_TRUE(game.Ok());
        EXPECT_EQ(WaveManager::Instance()->Wave(), c.wantWave);
        EXPECT_EQ(WaveManager::Instance()->MaxReachedWave(), c.wantBest);
        EXPECT_EQ(game.Prefs().GetInt("Wave", 0), c.wantWave);
        EXPECT_EQ(game.Prefs().GetInt("MaxReachedWave", 0), c.wantBest);
        EXPECT_EQ(ErrorLinesWith(game.Runtime(), "Saved \"Wave\"") +
                      ErrorLinesWith(game.Runtime(), "Saved \"MaxReachedWave\""),
                  c.lines);
    }
}

}  // namespace
