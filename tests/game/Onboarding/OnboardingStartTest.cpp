// How a start of the game decides between the onboarding and normal play: the saved keys, the
// designers' skip and reset switches and the developer cheats, and what each does to the store.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/scene/SceneObject.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotState.h"
#include "tests/game/Onboarding/OnboardingGame.h"
#include "tests/support/TempDir.h"

namespace {

struct StartCase {
    const char* name;
    bool cheats;
    bool skip;
    bool reset;
    int savedOnboarding;
    // Expected.
    bool runsTheOnboarding;
    int onboardingKey;
    int powerupKey;
    bool storeWiped;
};

void PrintTo(const StartCase& start, std::ostream* out) {
    *out << start.name;
}

class OnboardingStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(OnboardingStartTest, TheSavedKeysAndTheSwitchesChooseTheStart) {
    const StartCase& c = GetParam();
    GameContent content = OnboardingGame::LoadContent();
    content.loadManager.cheatsEnabled = c.cheats;
    content.onboarding.script.skipOnboarding = c.skip;
    content.onboarding.script.resetOnboarding = c.reset;
    TempDir dir;
    OnboardingGame game(std::move(content), dir.Path() / "prefs.sqlite3",
                        [&](engine::PreferenceStore& prefs) {
                            prefs.SetInt("BuildCode", 1);
                            prefs.SetInt("Junk", 7);
                            if (c.savedOnboarding != 0) {
                                prefs.SetInt(OnboardingManager::SaveKey, c.savedOnboarding);
                            }
                        });
    game.Step(2);
    EXPECT_EQ(OnboardingManager::IsActive(), c.runsTheOnboarding);
    EXPECT_EQ(game.Parts().onboardingCanvas->ActiveSelf(), c.runsTheOnboarding);
    EXPECT_EQ(game.Prefs().GetInt(OnboardingManager::SaveKey, -1), c.onboardingKey);
    EXPECT_EQ(game.Prefs().GetInt(OnboardingManager::PowerupKey, -1), c.powerupKey);
    if (!c.cheats) {  // a cheats build empties the store on every start anyway
        EXPECT_EQ(!game.Prefs().HasKey("Junk"), c.storeWiped);
    }
    // Normal play starts the wave loop at once; the onboarding waits for the first tower.
    game.StepUntil([] { return WaveManager::Instance()->GetCounts().wavesStarted > 0; }, 5.0f);
    EXPECT_EQ(WaveManager::Instance()->GetCounts().wavesStarted > 0, !c.runsTheOnboarding);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, OnboardingStartTest,
    ::testing::Values(
        // name, cheats, skip, reset, saved; runs, "Onboarding", "PowerupOnboarding", wiped
        StartCase{"FirstPlay", false, false, false, 0, true, -1, -1, true},
        StartCase{"ReturningPlayer", false, false, false, 1, false, 1, -1, false},
        StartCase{"Skipped", false, true, false, 0, false, 1, 1, false},
        StartCase{"Cheats", true, false, false, 0, false, 1, 1, true},
        StartCase{"Reset", false, false, true, 1, true, -1, -1, true},
        // The reset wins: the onboarding runs again, on the data as it was.
        StartCase{"ResetAndSkip", false, true, true, 1, true, 0, 0, false}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The first play hides a plot until its very end; a game closed between the saved completion and
// that end must not keep it hidden for good, or no plot could ever be bought.
TEST(OnboardingStartTest, APlotLeftHiddenByAnUnfinishedHandOverIsShownAgain) {
    constexpr int kLockedSlot = 9;
    TempDir dir;
    OnboardingGame game(OnboardingGame::LoadContent(), dir.Path() / "prefs.sqlite3",
                        [](engine::PreferenceStore& prefs) {
                            prefs.SetInt("BuildCode", 1);
                            prefs.SetInt(OnboardingManager::SaveKey, 1);
                            prefs.SetInt(SlotController::SaveKey(kLockedSlot),
                                         static_cast<int>(SlotState::Hidden));
                        });
    EXPECT_TRUE(
        game.StepUntil([&] { return game.Slot(kLockedSlot).State() == SlotState::Locked; }, 3.0f));
    EXPECT_TRUE(game.Slot(kLockedSlot).Object().ActiveSelf());
}

}  // namespace
