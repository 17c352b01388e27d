// A first play from an empty store, through pointer events only: the main onboarding step by
// step with the locks that keep the player on its path, and what the next start does.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/scene/SceneObject.h"
#include "game/Slot/SlotState.h"
#include "game/Systems/WaveManager.h"
#include "game/Tower/TowerManager.h"
#include "game/UI/Trash.h"
#include "tests/game/Onboarding/OnboardingGame.h"
#include "tests/support/TempDir.h"

namespace {

using Gesture = OnboardingPointer::Gesture;
using TextId = OnboardingSettings::TextIndex;

// Slot IDs of the shipped board: where bought towers arrive, where the script moves them, a
// free ground slot beside it, and the plot kept hidden through the first play.
constexpr int kFirstSlot = 0;
constexpr int kTargetSlot = 6;
constexpr int kOtherGroundSlot = 5;
constexpr int kLockedSlot = 9;

int WavesStarted() {
    return WaveManager::Instance()->GetCounts().wavesStarted;
}

// A press on the buy button that the onboarding must refuse: no box, no coins spent.
void ExpectTheBuyButtonRefuses(OnboardingGame& game, const char* when, bool locked = true) {
    const size_t boxes = game.Drops().ActiveDrops().size();
    const int bought = game.Towers().GetCounts().towersBought;
    game.TapBuyButton();
    if (locked) {
        EXPECT_FALSE(game.BuyButton().CanClick()) << when << ": the locked button looks disabled";
    }
    EXPECT_EQ(game.Drops().ActiveDrops().size(), boxes) << when;
    EXPECT_EQ(game.Towers().GetCounts().towersBought, bought) << when;
}

// Buys a tower where the hand points, opens its box when the hand points at it, and waits for
// the tower to reach its slot and the hand to show the drag. `purchaseStep` is the step that the
// purchase runs.
void BuyAndOpenATower(OnboardingGame& game, int purchaseStep) {
    ASSERT_TRUE(game.StepUntilGesture(Gesture::Button)) << "step " << purchaseStep - 1;
    game.TapBuyButton();
    ASSERT_EQ(game.Onboarding().MainStep(), purchaseStep);
    Drops::DropController* box = game.TheBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsInteractable()) << "a falling box waits for the hand";
    ExpectTheBuyButtonRefuses(game, "right after the purchase");

    ASSERT_TRUE(game.StepUntilStep(purchaseStep + 1));
    EXPECT_EQ(game.Pointer().CurrentGesture(), Gesture::Drop);
    EXPECT_EQ(game.Pointer().TargetDrop(), &box->GetTransform());
    EXPECT_TRUE(game.Text(TextId::OpenBoxText).IsShown());
    ExpectTheBuyButtonRefuses(game, "while the box waits to be opened");
    game.TapBox(*box);
    EXPECT_EQ(game.Onboarding().MainStep(), purchaseStep + 2);
    ASSERT_TRUE(game.StepUntilStep(purchaseStep + 3));
    ASSERT_TRUE(game.StepUntilGesture(Gesture::Drag));
    EXPECT_EQ(game.Pointer().TargetSlot(), &game.Slot(kFirstSlot).GetTransform());
    EXPECT_EQ(game.Pointer().SecondSlot(), &game.Slot(kTargetSlot).GetTransform());
    EXPECT_NE(game.Slot(kFirstSlot).Tower(), nullptr) << "bought towers arrive in the first slot";
}

// Plays the whole main onboarding as the hand shows it, checking each step and its locks.
void PlayTheMainOnboarding(OnboardingGame& game) {
    OnboardingManager& onboarding = game.Onboarding();
    game.Step();
    ASSERT_TRUE(OnboardingManager::IsActive());
    EXPECT_TRUE(game.Parts().onboardingCanvas->ActiveSelf());
    EXPECT_FALSE(game.Parts().tutorialButton->ActiveSelf());
    EXPECT_FALSE(game.Parts().trash->Object().ActiveSelf());
    EXPECT_EQ(game.Slot(kLockedSlot).State(), SlotState::Hidden);

    // Step 1: the intro; nothing can be bought and no wave comes.
    ASSERT_TRUE(game.StepUntilStep(1));
    EXPECT_TRUE(game.Text(TextId::IntroText).IsShown());
    EXPECT_TRUE(game.Parts().spotlight->IsShown());
    // Not locked yet, only deaf: it looks as it will when it is offered.
    ExpectTheBuyButtonRefuses(game, "during the intro", false);

    // Steps 2 to 6: the first tower, bought and opened where the hand shows.
    BuyAndOpenATower(game, 3);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(WavesStarted(), 0) << "no wave before the first tower is placed";
    EXPECT_TRUE(game.Text(TextId::MoveTowerText).IsShown());
    for (SlotController* slot : SlotManager::Instance()->ActiveSlots()) {
        const bool accepts = slot->ID() == kFirstSlot || slot->ID() == kTargetSlot;
        EXPECT_EQ(slot->IsTowerDraggable(), accepts) << "slot " << slot->ID() << " in step 6";
    }
    ExpectTheBuyButtonRefuses(game, "in step 6");

    // A drag elsewhere leaves the tower where it was and the script waiting.
    game.Drag(kFirstSlot, kOtherGroundSlot);
    EXPECT_NE(game.Slot(kFirstSlot).Tower(), nullptr);
    EXPECT_EQ(game.Slot(kOtherGroundSlot).Tower(), nullptr);
    EXPECT_EQ(onboarding.MainStep(), 6);

    // Steps 7 and 8: the move onto the target slot; the tower then stays there.
    game.Drag(kFirstSlot, kTargetSlot);
    ASSERT_EQ(game.TierIn(kTargetSlot), 1);
    EXPECT_EQ(onboarding.MainStep(), 8);
    EXPECT_FALSE(game.Slot(kFirstSlot).IsTowerDraggable());
    game.Drag(kTargetSlot, kOtherGroundSlot);
    EXPECT_EQ(game.TierIn(kTargetSlot), 1) << "the moved tower cannot be picked up again yet";
    ExpectTheBuyButtonRefuses(game, "in step 8");

    // Step 9: the first wave has ended (won, or failed: either way the script goes on).
    ASSERT_TRUE(game.StepUntilStep(9, 180.0f)) << "the first wave never ended";
    EXPECT_EQ(WavesStarted(), 1);

    // Steps 10 to 13: the second tower.
    BuyAndOpenATower(game, 10);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    EXPECT_TRUE(game.Text(TextId::MergeTowerText).IsShown());
    EXPECT_FALSE(game.Slot(kOtherGroundSlot).IsTowerDraggable());

    // Step 14: only the merge onto the first tower goes on.
    game.Drag(kFirstSlot, kOtherGroundSlot);
    EXPECT_EQ(onboarding.MainStep(), 13);
    game.Drag(kFirstSlot, kTargetSlot);
    EXPECT_EQ(game.TierIn(kTargetSlot), 2);
    EXPECT_EQ(game.Towers().ActiveTowers().size(), 1u);
    ASSERT_GE(onboarding.MainStep(), 14);

    // Steps 15 to 17: the starter opens under the hand; its tap starts the second wave.
    ASSERT_TRUE(game.StepUntilStep(16));
    EXPECT_EQ(game.Pointer().CurrentGesture(), Gesture::Starter);
    EXPECT_EQ(game.Prefs().GetInt(OnboardingManager::SaveKey), 0);
    UI::Starter::WaveStarter& starter = *game.Parts().waveStarter;
    ASSERT_TRUE(game.StepUntil(
        [&] { return starter.CurrentPhase() == UI::Starter::WaveStarter::Phase::Counting; }, 5.0f));
    game.Tap(game.Parts().waveStarter->Object().Children().front()->GetTransform().Position().XY());
    EXPECT_EQ(onboarding.MainStep(), 17);
    EXPECT_EQ(game.Prefs().GetInt(OnboardingManager::SaveKey), 1);
    EXPECT_FALSE(OnboardingManager::IsActive());
    ASSERT_TRUE(onboarding.CompletedAt().has_value());

    // Step 18: the second wave's start hands the whole game over.
    ASSERT_TRUE(game.StepUntilStep(18, 10.0f));
    EXPECT_EQ(WavesStarted(), 2);
    EXPECT_FALSE(game.Parts().onboardingCanvas->ActiveSelf());
    EXPECT_TRUE(game.Parts().tutorialButton->ActiveSelf());
    EXPECT_TRUE(game.Parts().trash->Object().ActiveSelf());
    for (SlotController* slot : SlotManager::Instance()->ActiveSlots()) {
        EXPECT_TRUE(slot->IsTowerDraggable()) << "slot " << slot->ID();
    }
    EXPECT_TRUE(
        game.StepUntil([&] { return game.Slot(kLockedSlot).State() == SlotState::Locked; }, 3.0f));
    EXPECT_TRUE(game.BuyButton().Button().IsInteractable());
    EXPECT_FALSE(game.BuyButton().OnboardingLock());
}

struct FirstPlay {
    const char* name;
    std::function<void(GameContent&)> tune;
    bool firstWaveFails;
};

void PrintTo(const FirstPlay& play, std::ostream* out) {
    *out << play.name;
}

class OnboardingScenarioTest : public ::testing::TestWithParam<FirstPlay> {};

// Every first play reaches normal play: with the designers' content, with the wave banners
// switched off (the script then follows the loop's own events), and when the first wave is lost.
TEST_P(OnboardingScenarioTest, AFirstPlayIsLedToNormalPlayAndTheNextStartSkipsTheOnboarding) {
    const FirstPlay& play = GetParam();
    TempDir dir;
    const std::filesystem::path save = dir.Path() / "prefs.sqlite3";
    {
        GameContent content = OnboardingGame::LoadContent();
        play.tune(content);
        OnboardingGame game(std::move(content), save);
        PlayTheMainOnboarding(game);
        EXPECT_EQ(WaveManager::Instance()->GetCounts().wavesFailed > 0, play.firstWaveFails);
    }
    GameContent content = OnboardingGame::LoadContent();
    play.tune(content);
    OnboardingGame again(std::move(content), save);
    again.Step(2);
    EXPECT_FALSE(OnboardingManager::IsActive());
    EXPECT_EQ(again.Onboarding().MainStep(), 0);
    EXPECT_FALSE(again.Parts().onboardingCanvas->ActiveSelf());
    EXPECT_EQ(again.TierIn(kTargetSlot), 2) << "the merged tower was kept, not wiped";
    EXPECT_TRUE(again.StepUntil([] { return WavesStarted() > 0; }, 10.0f));
}

INSTANTIATE_TEST_SUITE_P(
    FirstPlays, OnboardingScenarioTest,
    ::testing::Values(
        FirstPlay{"DesignersContent", [](GameContent&) {}, false},
        FirstPlay{"WithoutWaveBanners",
                  [](GameContent& content) { content.waveManager.showWaveScreens = false; }, false},
        FirstPlay{"FirstWaveLost",
                  [](GameContent& content) {
                      content.balance.basicEnemyStats.health = 1e9;
                      content.balance.smallEnemyStats.health = 1e9;
                  },
                  true}),
    [](const ::testing::TestParamInfo<FirstPlay>& info) { return std::string(info.param.name); });

// A play left before the onboarding was done starts again from empty saved data.
TEST(OnboardingRestartTest, APlayLeftUnfinishedStartsOverOnEmptyData) {
    TempDir dir;
    const std::filesystem::path save = dir.Path() / "prefs.sqlite3";
    {
        OnboardingGame game(OnboardingGame::LoadContent(), save,
                            [](engine::PreferenceStore& prefs) { prefs.SetInt("Junk", 7); });
        game.Step();
        EXPECT_FALSE(game.Prefs().HasKey("Junk")) << "a first play wipes the store first";
        ASSERT_TRUE(game.StepUntilGesture(Gesture::Button, 15.0f));
        game.TapBuyButton();
        ASSERT_TRUE(game.StepUntilStep(4));
        game.TapBox(*game.TheBox());
        ASSERT_TRUE(game.StepUntilStep(6));
        EXPECT_EQ(game.Prefs().GetInt(TowerManager::CountKey), 1);
    }
    OnboardingGame again(OnboardingGame::LoadContent(), save);
    again.Step(2);
    EXPECT_TRUE(OnboardingManager::IsActive());
    EXPECT_TRUE(again.Towers().ActiveTowers().empty());
    EXPECT_EQ(again.Prefs().GetInt(TowerManager::CountKey), 0);
    EXPECT_TRUE(again.StepUntilGesture(Gesture::Button, 15.0f));
}

}  // namespace
