/*
 * Checks how a start of the game treats stored preferences and the display, in what order managers
 * are initialized, and how pausing stops time. Each test builds its own runtime, attaches the
 * component under test to a new object and reads the effect back from the preference store, the
 * platform, the clock or a log. LoadManager and TimeManager are reached through static calls that
 * name no runtime, so the reset test ends by checking that no LoadManager instance is left for
 * later code to find.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/LoadManager.h"
#include "game/Systems/ScriptLoader.h"
#include "game/Systems/TimeManager.h"

namespace {

// One start of the game: a fresh runtime over the given store contents, LoadManager initialized.
struct StartResult {
    bool keptSaves;   // the marker key written before the start survived it
    int storedBuild;  // "BuildCode" after the start (-1 when absent)
    bool cheats;
};

// The runtime lives only for this call, so the result carries plain values and the manager is gone
// when the caller reads them. A storedBuild of nullopt leaves the key out of the store altogether,
// which is how a first start looks.
StartResult StartWith(LoadManager::Settings settings, std::optional<int> storedBuild) {
    engine::Runtime runtime({.echoLog = false});
    engine::PreferenceStore& prefs = runtime.Prefs();
    prefs.SetString("Money", "120");
    if (storedBuild) {
        prefs.SetInt(LoadManager::BuildCodeKey, *storedBuild);
    }
    auto& manager = runtime.CreateObject("LoadManager").AddComponent<LoadManager>(settings);
    // The marker and the stored code must be written before this call, because the wipe is judged
    // by what survives it.
    manager.Initialize();
    EXPECT_EQ(LoadManager::Instance(), &manager);
    return {prefs.HasKey("Money"),
            prefs.HasKey(LoadManager::BuildCodeKey) ? prefs.GetInt(LoadManager::BuildCodeKey) : -1,
            LoadManager::CheatsEnabled()};
}

}  // namespace

TEST(LoadManagerTest, ResetsSavedDataByBuildCodeAndSwitches) {
    struct Case {
        const char* name;
        LoadManager::Settings settings;
        std::optional<int> storedBuild;
        StartResult expected;
    };
    // The settings read, in order: reset on start, reset on a new build code, cheats, build code.
    // With {false, true, false, 8} and 7 stored, the codes differ, so Money goes and 8 is written.
    // With {false, true, true, 7} and 7 stored, the codes match and the code reset does nothing,
    // so cheats wipe everything, the code included, and the result is -1.
    const Case cases[] = {
        {"first start wipes and writes the code",
         {false, true, false, 7},
         std::nullopt,
         {false, 7, false}},
        {"same build again wipes nothing", {false, true, false, 7}, 7, {true, 7, false}},
        {"new build wipes and writes the code", {false, true, false, 8}, 7, {false, 8, false}},
        {"reset on start wipes without writing the code",
         {true, false, false, 7},
         std::nullopt,
         {false, -1, false}},
        {"reset on start also wipes a stored code", {true, false, false, 7}, 3, {false, -1, false}},
        {"no switches keep everything", {false, false, false, 7}, 3, {true, 3, false}},
        {"cheats with the same build still wipe", {false, true, true, 7}, 7, {false, -1, true}},
        {"cheats with a new build wipe through the code reset",
         {false, true, true, 8},
         7,
         {false, 8, true}},
        {"cheats without the build reset wipe plainly",
         {false, false, true, 8},
         7,
         {false, -1, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartResult r = StartWith(c.settings, c.storedBuild);
        EXPECT_EQ(r.keptSaves, c.expected.keptSaves);
        EXPECT_EQ(r.storedBuild, c.expected.storedBuild);
        EXPECT_EQ(r.cheats, c.expected.cheats);
    }
    // Each StartWith call destroyed its runtime on return, so no manager is alive at this point.
    EXPECT_EQ(LoadManager::Instance(), nullptr) << "a destroyed manager must clear its instance";
}

TEST(LoadManagerTest, SetsFrameRateAndDisplaySwitches) {
    engine::Runtime runtime({.echoLog = false});
    runtime.CreateObject("LoadManager")
        .AddComponent<LoadManager>(LoadManager::Settings{})
        .Initialize();
    const engine::Platform& platform = runtime.GetPlatform();
    EXPECT_EQ(platform.targetFrameRate, 60);
    EXPECT_EQ(platform.vSyncCount, 0);
    EXPECT_FALSE(platform.backKeyQuitsApp);
    EXPECT_FALSE(platform.multiTouchEnabled);
    EXPECT_TRUE(platform.fullScreen);
}

TEST(LoadManagerTest, IncreaseBuildCodeMakesTheNextStartANewBuild) {
    engine::Runtime runtime({.echoLog = false});
    auto& manager = runtime.CreateObject("LoadManager")
                        .AddComponent<LoadManager>(LoadManager::Settings{.buildCode = 4});
    manager.Initialize();
    // This raises the code from 4 to 5. Wave is written only after Initialize, so the wipe below
    // is the one that must remove it, and 5 is the code that must be stored afterwards.
    manager.IncreaseBuildCode();
    runtime.Prefs().SetInt("Wave", 9);
    manager.DeleteAllAndSetBuildCode();
    EXPECT_FALSE(runtime.Prefs().HasKey("Wave"));
    EXPECT_EQ(runtime.Prefs().GetInt(LoadManager::BuildCodeKey), 5);
}

namespace {
class RecordingManager : public Manager {
public:
    RecordingManager(std::vector<std::string>& log, std::string name) : log_(log), name_(name) {}
    void Initialize() override { log_.push_back(name_); }

private:
    // Held by reference so that all managers append to one list and their relative order shows;
    // the list must outlive the Initialize calls.
    std::vector<std::string>& log_;
    std::string name_;
};
}  // namespace

TEST(ScriptLoaderTest, InitializesManagersOnceInTheGivenOrder) {
    engine::Runtime runtime({.echoLog = false});
    std::vector<std::string> log;
    auto& a = runtime.CreateObject("A").AddComponent<RecordingManager>(log, "A");
    auto& b = runtime.CreateObject("B").AddComponent<RecordingManager>(log, "B");
    auto& c = runtime.CreateObject("C").AddComponent<RecordingManager>(log, "C");
    // The list order C, A, B differs from the creation order A, B, C, so the log shows which of
    // the two the loader follows.
    auto& loader = runtime.CreateObject("ScriptLoader")
                       .AddComponent<ScriptLoader>(std::vector<Manager*>{&c, &a, &b});
    loader.InitializeManagers();
    // Running a frame after the explicit call catches a second initialization, which would append
    // more names to the log.
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"C", "A", "B"}));
}

TEST(TimeManagerTest, TimeScaleIsZeroWhileAnyHolderPauses) {
    engine::Runtime runtime({.echoLog = false});
    runtime.CreateObject("Game Session").AddComponent<GameSession>();
    const engine::Time& time = runtime.GetTime();
    // Only the addresses of these two matter: each stands for a separate holder, and their values
    // are not used.
    int view = 0;
    int focus = 0;

    TimeManager::Resume(&view);  // a holder that never paused, with the set empty
    EXPECT_EQ(time.TimeScale(), 1.0f);

    TimeManager::Pause(&view);
    TimeManager::Pause(&view);  // set semantics: still one entry
    TimeManager::Pause(&focus);
    EXPECT_EQ(TimeManager::HolderCount(), 2u);
    EXPECT_EQ(time.TimeScale(), 0.0f);

    // One Resume releases view although it paused twice; focus still holds, so the scale stays at
    // zero.
    TimeManager::Resume(&view);
    EXPECT_EQ(time.TimeScale(), 0.0f);
    // The scaled delta is 0.5 × 0 = 0 while the unscaled one keeps the full 0.5. After the last
    // holder resumes, the same step gives 0.5 × 1.
    runtime.Step(0.5f);
    EXPECT_EQ(time.DeltaTime(), 0.0f);
    EXPECT_EQ(time.UnscaledDeltaTime(), 0.5f);

    TimeManager::Resume(&focus);
    EXPECT_EQ(time.TimeScale(), 1.0f);
    runtime.Step(0.5f);
    EXPECT_EQ(time.DeltaTime(), 0.5f);
}
